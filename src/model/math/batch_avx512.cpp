// SPDX-License-Identifier: MIT
#include "model/math/lanes_avx512.h"
#include "model/math/batch_loops.h"
#include "model/math/batch_table.h"

namespace ondamere::math {

const BatchTable kAvx512Batch = {BatchLoops<Avx512>::sin, BatchLoops<Avx512>::cos, BatchLoops<Avx512>::atan2,
                                 BatchLoops<Avx512>::powHalf};

}  // namespace ondamere::math
