// SPDX-License-Identifier: MIT
#include "model/row_heights.h"

#include "model/row_heights_body.h"
#include "model/row_slopes_body.h"

namespace ondamere::model {

#ifdef ONDAMERE_X86_BATCHES
void rowHeightsAvx2(const WaveField& field, double v, const double* u, std::int32_t n, PixelHeight* out);
void rowSlopesAvx2(const ShadingScalars& scalars, RowState& rows, std::int32_t row, const PixelHeight* h,
                   std::int32_t begin, std::int32_t end, const RowShades& out);
#endif
#ifdef ONDAMERE_SIMD128_BATCHES
void rowSlopesSimd128(const ShadingScalars& scalars, RowState& rows, std::int32_t row, const PixelHeight* h,
                      std::int32_t begin, std::int32_t end, const RowShades& out);
#endif

// The AVX2 build of the same loops when the math functions run on AVX2 too.
void rowHeights(const WaveField& field, double v, const double* u, std::int32_t n, PixelHeight* out) {
#ifdef ONDAMERE_X86_BATCHES
  if (math::batchLevel() == math::Level::avx2) return rowHeightsAvx2(field, v, u, n, out);
#endif
  rowHeightsBody(field, v, u, n, out);
}

void rowSlopes(const ShadingScalars& scalars, RowState& rows, std::int32_t row, const PixelHeight* h,
               std::int32_t begin, std::int32_t end, const RowShades& out) {
#ifdef ONDAMERE_X86_BATCHES
  if (math::batchLevel() == math::Level::avx2) return rowSlopesAvx2(scalars, rows, row, h, begin, end, out);
#endif
#ifdef ONDAMERE_SIMD128_BATCHES
  if (math::batchLevel() == math::Level::simd128) return rowSlopesSimd128(scalars, rows, row, h, begin, end, out);
#endif
  rowSlopesBody(scalars, rows, row, h, begin, end, out);
}

}  // namespace ondamere::model
