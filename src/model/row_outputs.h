// SPDX-License-Identifier: MIT
#pragma once
// The outputs of a run of shaded pixels of one row at once, behind the math functions' dispatch:
// the per-pixel form (pixel_output.h) is the reference, and each vector form (row_outputs_LANES.cpp,
// chosen in row_outputs.cpp) gives its bytes.
#include <cstdint>

#include "model/pixel_shading.h"

namespace ondamere::model {

// Writes the output of every pixel begin .. end - 1 of frame.row whose mask byte is not 0, from
// its shade in shades[col].
void rowOutputs(const ShadingScalars& scalars, const ToneTable& tones, const PassFrame& frame, std::int32_t begin,
                std::int32_t end, const RowShades& shades);

}  // namespace ondamere::model
