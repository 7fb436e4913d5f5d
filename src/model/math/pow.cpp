// SPDX-License-Identifier: MIT
// pow(x, y) as exp(y log x), both in double-double arithmetic: the logarithm carries about 2^-61
// of absolute error, so the result stays well under one unit for the exponents of the tone curve
// (|y| below 16) and under one unit for |y log x| up to the limits of the format.
#include <cstdint>

#include "model/math/functions.h"
#include "model/math/lanes_scalar.h"
#include "model/math/kernels.h"

namespace ondamere::math {
namespace {

// atanh(s) = s + s^3 / 3 + s^5 L(s^2), |s| <= 3 - 2 sqrt(2); exp(r) = 1 + r + r^2 E(r), |r| <= ln 2 / 2.
constexpr double kLogCoeffs[] = {0x1.999999999999ap-3, 0x1.2492492492521p-3, 0x1.c71c71c6eaa8dp-4,
                                 0x1.745d177a8f200p-4, 0x1.3b1395d4f9e5fp-4, 0x1.1118c74823a2ep-4,
                                 0x1.df7ce9a6bcccbp-5, 0x1.e02d197c00c78p-5};
constexpr double kExpCoeffs[] = {0x1.0000000000000p-1, 0x1.5555555555555p-3, 0x1.5555555555557p-5,
                                 0x1.1111111111111p-7, 0x1.6c16c16c15a6cp-10, 0x1.a01a01a0196aep-13,
                                 0x1.a01a01a9e80fep-16, 0x1.71de3a5aa6edbp-19, 0x1.27e4d41d6f553p-22,
                                 0x1.ae642c8730352p-26, 0x1.1f7f2000f4cf3p-29, 0x1.61bfa22dd3437p-33};
// ln 2 in 42 bits (k times it is exact for |k| < 2^11) and the rest.
constexpr double kLn2Hi = 0x1.62e42fefa3800p-1, kLn2Lo = 0x1.ef35793c76730p-45;
constexpr double kInvLn2 = 0x1.71547652b82fep+0;

// 2^k for a whole k in -1022 .. 1023.
double twoTo(int k) { return fromBits(static_cast<std::uint64_t>(k + 1023) << 52); }

// ln x = lh + ll for a finite x > 0.
void logParts(double x, double& lh, double& ll) {
  int k = 0;
  if (x < 0x1p-1022) {  // subnormal: scale into the normal range first
    x *= 0x1p54;
    k = -54;
  }
  const std::uint64_t bits = bitsOf(x);
  k += static_cast<int>(bits >> 52) - 1023;
  double m = fromBits((bits & ((1ull << 52) - 1)) | (1023ull << 52));  // [1, 2)
  if (m > 0x1.6a09e667f3bcdp+0) {  // above sqrt(2): halve, so that m lies in [sqrt(2) / 2, sqrt(2)]
    m *= 0.5;
    ++k;
  }
  // ln m = 2 atanh(s), s = f / (2 + f), f = m - 1 (exact).
  const double f = m - 1;
  double dh, dl;
  twoSum(2.0, f, dh, dl);
  const double sh = f / dh;
  double ph, pl;
  twoProd(sh, dh, ph, pl);
  const double sl = (((f - ph) - pl) - sh * dl) / dh;
  const double z = sh * sh;
  const double tail = sl + sh * z * (0x1.5555555555555p-2 + z * horner(z, kLogCoeffs, 8));
  double mh, ml;
  twoSum(2 * sh, 2 * tail, mh, ml);
  double a, ea;
  twoSum(k * kLn2Hi, mh, a, ea);
  twoSum(a, (ea + ml) + k * kLn2Lo, lh, ll);
}

// e^(yh + yl), |yl| below half a unit of yh.
double expParts(double yh, double yl) {
  if (yh > 709.8) return __builtin_inf();
  if (yh < -745.2) return 0.0;
  const double n = (yh * kInvLn2 + kRoundMagic) - kRoundMagic;
  double rh, rl;
  twoSum(yh - n * kLn2Hi, -(n * kLn2Lo), rh, rl);
  twoSum(rh, rl + yl, rh, rl);  // yl may be large beside the reduced value: renormalised
  const double q = (rh * rh) * horner(rh, kExpCoeffs, 12) + (rl + rl * rh);
  double s, e;
  twoSum(1.0, rh, s, e);
  const double v = s + (e + q);
  const int k = static_cast<int>(n);
  if (k > 1023) return v * 2.0 * twoTo(k - 1);
  if (k < -1021) return v * twoTo(k + 1000) * 0x1p-1000;  // subnormal: rounded twice
  return v * twoTo(k);
}

bool isWhole(double y) { return __builtin_trunc(y) == y; }
bool isOdd(double y) { return isWhole(y) && lanesAbs(y) < 0x1p53 && static_cast<std::int64_t>(y) % 2 != 0; }

}  // namespace

double pow(double x, double y) {
  if (y == 0 || x == 1) return 1.0;
  if (x != x || y != y) return x + y;
  const double inf = __builtin_inf();
  const double ax = lanesAbs(x);
  if (lanesAbs(y) == inf) {
    if (ax == 1) return 1.0;
    return (ax < 1) == (y > 0) ? 0.0 : inf;
  }
  const bool negative = (bitsOf(x) >> 63) != 0;
  if (negative && !isWhole(y) && ax != 0 && ax != inf) return (x - x) / (x - x);  // NaN
  const double sign = negative && isOdd(y) ? -1.0 : 1.0;
  if (ax == 0) return sign * (y > 0 ? 0.0 : inf);
  if (ax == inf) return sign * (y > 0 ? inf : 0.0);
  double lh, ll;
  logParts(ax, lh, ll);
  double yh, yl;
  twoProd(lanesAbs(y) < 0x1p900 ? y : y * 0x1p-100, lh, yh, yl);
  if (lanesAbs(y) >= 0x1p900) return sign * ((yh > 0) ? inf : 0.0);
  return sign * expParts(yh, yl + y * ll);
}

}  // namespace ondamere::math
