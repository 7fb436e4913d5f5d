// rowHeights compiled for AVX2 (-mavx2 alone: no FMA); called only once the CPU has it.
#include "model/row_heights_body.h"

namespace ondamere::model {

void rowHeightsAvx2(const WaveField& field, double v, const double* u, std::int32_t n, PixelHeight* out) {
  rowHeightsBody(field, v, u, n, out);
}

}  // namespace ondamere::model
