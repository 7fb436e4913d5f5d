// SPDX-License-Identifier: MIT
#pragma once
// The elevations and slopes of a run of pixels of one row at once: the per-row terms once, each step of the
// wave formulas over arrays (the functions in their batch forms), in the operation order of
// combinedHeight, so every element has the bits pixelHeight gives for its pixel.
#include <cstdint>

#include "model/pixel_shading.h"

namespace ondamere::model {

// out[i] for the pixel at (v, u[i]), i < n.
void rowHeights(const WaveField& field, double v, const double* u, std::int32_t n, PixelHeight* out);

// The slopes of the pixels begin .. end - 1 of a row in which every pixel is shaded, from their
// elevations h[col]: out[col], and the row state, as the per-pixel shading leaves them.
void rowSlopes(const ShadingScalars& scalars, RowState& rows, std::int32_t row, const PixelHeight* h,
               std::int32_t begin, std::int32_t end, const RowShades& out);

}  // namespace ondamere::model
