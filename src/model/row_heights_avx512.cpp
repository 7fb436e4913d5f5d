// SPDX-License-Identifier: MIT
// rowHeights and rowSlopes compiled for AVX-512 (the AVX-512 flags and -mno-fma: no FMA); called
// only once the CPU has it.
#include "model/row_heights_body.h"
#include "model/row_slopes_body.h"

namespace ondamere::model {

void rowHeightsAvx512(const WaveField& field, double v, const double* u, std::int32_t n, PixelHeight* out) {
  rowHeightsBody(field, v, u, n, out);
}

void rowSlopesAvx512(const ShadingScalars& scalars, RowState& rows, std::int32_t row, const PixelHeight* h,
                     std::int32_t begin, std::int32_t end, const RowShades& out) {
  rowSlopesBody(scalars, rows, row, h, begin, end, out);
}

}  // namespace ondamere::model
