// SPDX-License-Identifier: MIT
// The scalar functions: the lane arithmetic of kernels.h on one double, with the cases the vector
// lanes hand back (large or non-finite angles, special operands of atan2).
#include <cstdint>

#include "model/math/functions.h"
#include "model/math/lanes_scalar.h"
#include "model/math/kernels.h"
#include "model/math/large_reduction.h"
#include "model/math/scalar_fallbacks.h"

namespace ondamere::math {

double sinBeyond(double x) {
  if (x != x || x - x != 0) return x - x;  // NaN or infinite
  const Reduced r = reduceLarge(x);
  return sinFromQuadrant(r.hi, r.lo, (r.quadrant & 1) != 0, (r.quadrant & 2) != 0);
}

double cosBeyond(double x) {
  if (x != x || x - x != 0) return x - x;
  const Reduced r = reduceLarge(x);
  return cosFromQuadrant(r.hi, r.lo, (r.quadrant & 1) != 0, (r.quadrant & 2) != 0);
}

double atan2Fallback(double y, double x) {
  if (x != x || y != y) return x + y;
  const double ax = lanesAbs(x), ay = lanesAbs(y);
  const bool xNeg = (bitsOf(x) >> 63) != 0;
  const double inf = __builtin_inf();
  double r;
  if (ay == 0) {
    r = xNeg ? kPiHi : 0.0;  // the sign of x decides, -0 included
  } else if (ax == 0) {
    r = kPio2Hi;
  } else if (ax == inf) {
    r = ay == inf ? (xNeg ? 0x1.2d97c7f3321d2p+1 : kPio4Hi) : (xNeg ? kPiHi : 0.0);
  } else if (ay == inf) {
    r = kPio2Hi;
  } else {
    // Finite and non-zero: scale both by one power of two into the core's range; a ratio that
    // leaves it is below 2^-1000 or above 2^1000, where the quotient itself is the angle's
    // distance from its axis to the last bit.
    const double big = ax > ay ? ax : ay;
    const double scale = big > kAtanLargest ? 0x1p-600 : (big < kAtanSmallest ? 0x1p600 : 1.0);
    const double sx = x * scale, sy = y * scale;
    if (!atan2FallbackLane(sy, sx)) return atan2Core(sy, sx);
    if (ay < ax) {
      const double t = ay / ax;
      r = xNeg ? kPiHi - t : t;
    } else {
      const double t = ax / ay;
      r = xNeg ? kPio2Hi + t : kPio2Hi - t;
    }
  }
  return lanesXorSign(r, y);
}

double sin(double x) { return beyondReduction(x) ? sinBeyond(x) : sinCore(x); }
double cos(double x) { return beyondReduction(x) ? cosBeyond(x) : cosCore(x); }
double atan2(double y, double x) { return atan2FallbackLane(y, x) ? atan2Fallback(y, x) : atan2Core(y, x); }
double powHalf(double x) { return powHalfCore(x); }

}  // namespace ondamere::math
