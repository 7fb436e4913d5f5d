// SPDX-License-Identifier: MIT
#pragma once
// The batch functions of one vector unit, as the dispatch holds them.
#include <cstddef>

namespace ondamere::math {

struct BatchTable {
  void (*sin)(const double*, double*, std::size_t);
  void (*cos)(const double*, double*, std::size_t);
  void (*atan2)(const double*, const double*, double*, std::size_t);
  void (*powHalf)(const double*, double*, std::size_t);
};

#ifdef ONDAMERE_X86_BATCHES
extern const BatchTable kSse2Batch;
extern const BatchTable kAvx2Batch;
extern const BatchTable kAvx512Batch;
#endif
#ifdef ONDAMERE_SIMD128_BATCHES
extern const BatchTable kSimd128Batch;
#endif

}  // namespace ondamere::math
