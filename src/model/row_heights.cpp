#include "model/row_heights.h"

#include "model/row_heights_body.h"

namespace ondamere::model {

#if defined(__x86_64__) || defined(__i386__)
void rowHeightsAvx2(const WaveField& field, double v, const double* u, std::int32_t n, PixelHeight* out);
#endif

// The AVX2 build of the same loops when the math functions run on AVX2 too.
void rowHeights(const WaveField& field, double v, const double* u, std::int32_t n, PixelHeight* out) {
#if defined(__x86_64__) || defined(__i386__)
  if (math::batchLevel() == math::Level::avx2) return rowHeightsAvx2(field, v, u, n, out);
#endif
  rowHeightsBody(field, v, u, n, out);
}

}  // namespace ondamere::model
