// SPDX-License-Identifier: MIT
#include "model/math/lanes_avx2.h"
#include "model/math/batch_loops.h"
#include "model/math/batch_table.h"

namespace ondamere::math {

const BatchTable kAvx2Batch = {BatchLoops<Avx2>::sin, BatchLoops<Avx2>::cos, BatchLoops<Avx2>::atan2,
                               BatchLoops<Avx2>::powHalf};

}  // namespace ondamere::math
