// SPDX-License-Identifier: MIT
#include "model/row_heights.h"

#include "model/row_heights_body.h"
#include "model/row_slopes_body.h"

namespace ondamere::model {

#ifdef ONDAMERE_X86_BATCHES
void rowHeightsAvx2(const WaveField& field, double v, const double* u, std::int32_t n, PixelHeight* out);
void rowSlopesAvx2(const ShadingScalars& scalars, RowState& rows, std::int32_t row, const PixelHeight* h,
                   std::int32_t begin, std::int32_t end, const RowShades& out);
void rowHeightsAvx512(const WaveField& field, double v, const double* u, std::int32_t n, PixelHeight* out);
void rowSlopesAvx512(const ShadingScalars& scalars, RowState& rows, std::int32_t row, const PixelHeight* h,
                     std::int32_t begin, std::int32_t end, const RowShades& out);
#endif
#ifdef ONDAMERE_SIMD128_BATCHES
void rowSlopesSimd128(const ShadingScalars& scalars, RowState& rows, std::int32_t row, const PixelHeight* h,
                      std::int32_t begin, std::int32_t end, const RowShades& out);
#endif

// The AVX2 or AVX-512 build of the same loops when the math functions run on that unit too.
void rowHeights(const WaveField& field, double v, const double* u, std::int32_t n, PixelHeight* out) {
#ifdef ONDAMERE_X86_BATCHES
  const math::Level level = math::batchLevel();
  if (level == math::Level::avx512) return rowHeightsAvx512(field, v, u, n, out);
  if (level == math::Level::avx2) return rowHeightsAvx2(field, v, u, n, out);
#endif
  rowHeightsBody(field, v, u, n, out);
}

void rowSlopes(const ShadingScalars& scalars, RowState& rows, std::int32_t row, const PixelHeight* h,
               std::int32_t begin, std::int32_t end, const RowShades& out) {
#ifdef ONDAMERE_X86_BATCHES
  const math::Level level = math::batchLevel();
  if (level == math::Level::avx512) return rowSlopesAvx512(scalars, rows, row, h, begin, end, out);
  if (level == math::Level::avx2) return rowSlopesAvx2(scalars, rows, row, h, begin, end, out);
#endif
#ifdef ONDAMERE_SIMD128_BATCHES
  if (math::batchLevel() == math::Level::simd128) return rowSlopesSimd128(scalars, rows, row, h, begin, end, out);
#endif
  rowSlopesBody(scalars, rows, row, h, begin, end, out);
}

}  // namespace ondamere::model
