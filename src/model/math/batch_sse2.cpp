// SPDX-License-Identifier: MIT
#include "model/math/lanes_sse2.h"
#include "model/math/batch_loops.h"
#include "model/math/batch_table.h"

namespace ondamere::math {

const BatchTable kSse2Batch = {BatchLoops<Sse2>::sin, BatchLoops<Sse2>::cos, BatchLoops<Sse2>::atan2,
                               BatchLoops<Sse2>::powHalf};

}  // namespace ondamere::math
