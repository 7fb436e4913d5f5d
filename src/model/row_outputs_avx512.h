// SPDX-License-Identifier: MIT
#pragma once
// The AVX-512 form of rowOutputs (row_outputs_avx512.cpp), for the AVX-512 level's dispatch to call;
// its bytes are shadeOutput's, as every form's.
#include <cstdint>

#include "model/pixel_shading.h"

namespace ondamere::model {

#ifdef ONDAMERE_X86_BATCHES
// Whether this CPU runs rowOutputsAvx512: AVX-512 F, BW and VBMI.
bool rowOutputsAvx512Supported();
void rowOutputsAvx512(const ShadingScalars& scalars, const ToneTable& tones, const PassFrame& frame,
                      std::int32_t begin, std::int32_t end, const RowShades& shades);
#endif

}  // namespace ondamere::model
