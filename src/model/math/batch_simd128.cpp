// SPDX-License-Identifier: MIT
#include "model/math/lanes_simd128.h"
#include "model/math/batch_loops.h"
#include "model/math/batch_table.h"

namespace ondamere::math {

const BatchTable kSimd128Batch = {BatchLoops<Simd128>::sin, BatchLoops<Simd128>::cos,
                                  BatchLoops<Simd128>::atan2, BatchLoops<Simd128>::powHalf};

}  // namespace ondamere::math
