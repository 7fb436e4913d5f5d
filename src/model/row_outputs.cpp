// SPDX-License-Identifier: MIT
#include "model/row_outputs.h"

#include "model/math/functions.h"
#include "model/pixel_output.h"
#include "model/row_outputs_avx512.h"

namespace ondamere::model {

#ifdef ONDAMERE_X86_BATCHES
void rowOutputsAvx2(const ShadingScalars& scalars, const ToneTable& tones, const PassFrame& frame,
                    std::int32_t begin, std::int32_t end, const RowShades& shades);
#endif
#ifdef ONDAMERE_SIMD128_BATCHES
void rowOutputsSimd128(const ShadingScalars& scalars, const ToneTable& tones, const PassFrame& frame,
                       std::int32_t begin, std::int32_t end, const RowShades& shades);
#endif

void rowOutputs(const ShadingScalars& scalars, const ToneTable& tones, const PassFrame& f, std::int32_t begin,
                std::int32_t end, const RowShades& shades) {
#ifdef ONDAMERE_X86_BATCHES
  if (math::batchLevel() == math::Level::avx512 && rowOutputsAvx512Supported())  // it needs VBMI too
    return rowOutputsAvx512(scalars, tones, f, begin, end, shades);
  if (math::batchLevel() == math::Level::avx2 || math::batchLevel() == math::Level::avx512)
    return rowOutputsAvx2(scalars, tones, f, begin, end, shades);
#endif
#ifdef ONDAMERE_SIMD128_BATCHES
  if (math::batchLevel() == math::Level::simd128) return rowOutputsSimd128(scalars, tones, f, begin, end, shades);
#endif
  shadeOutputs(scalars, tones, f, begin, end, shades);
}

}  // namespace ondamere::model
