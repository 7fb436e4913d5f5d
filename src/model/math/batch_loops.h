// SPDX-License-Identifier: MIT
#pragma once
// The batch loops over one lane type: whole vectors through the lane arithmetic; a vector with a
// lane the arithmetic cannot take, and the last few elements, through the scalar functions, which
// give the same bits for every other lane.
#include <cstddef>

#include "model/math/functions.h"
#include "model/math/kernels.h"

namespace ondamere::math {
namespace {

template <class V>
struct BatchLoops {
  static constexpr std::size_t w = V::width;

  // sin or cos: Core on the vectors the reduction by pieces takes, Scalar on the rest.
  template <V (*Core)(V), double (*Scalar)(double)>
  static void angle(const double* x, double* out, std::size_t n) {
    std::size_t i = 0;
    for (; i + w <= n; i += w) {
      const V v = lanesLoad(x + i, V{});
      if (lanesAny(beyondReduction(v))) {
        for (std::size_t j = i; j < i + w; ++j) out[j] = Scalar(x[j]);
      } else {
        lanesStore(out + i, Core(v));
      }
    }
    for (; i < n; ++i) out[i] = Scalar(x[i]);
  }
  static void sin(const double* x, double* out, std::size_t n) { angle<sinCore<V>, math::sin>(x, out, n); }
  static void cos(const double* x, double* out, std::size_t n) { angle<cosCore<V>, math::cos>(x, out, n); }

  static void atan2(const double* y, const double* x, double* out, std::size_t n) {
    std::size_t i = 0;
    for (; i + w <= n; i += w) {
      const V vy = lanesLoad(y + i, V{}), vx = lanesLoad(x + i, V{});
      if (lanesAny(atan2FallbackLane(vy, vx))) {
        for (std::size_t j = i; j < i + w; ++j) out[j] = math::atan2(y[j], x[j]);
      } else {
        lanesStore(out + i, atan2Core(vy, vx));
      }
    }
    for (; i < n; ++i) out[i] = math::atan2(y[i], x[i]);
  }

  static void powHalf(const double* x, double* out, std::size_t n) {
    std::size_t i = 0;
    for (; i + w <= n; i += w) lanesStore(out + i, powHalfCore(lanesLoad(x + i, V{})));
    for (; i < n; ++i) out[i] = math::powHalf(x[i]);
  }
};

}  // namespace
}  // namespace ondamere::math
