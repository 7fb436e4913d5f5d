// SPDX-License-Identifier: MIT
#pragma once
// The functions' arithmetic for any lane type (lanes_scalar.h, lanes_x86.h): the same operations in
// the same order whatever the width, so a vector lane gives the bits of the scalar function.
// Everything here has internal linkage: a file compiled for a wider vector unit keeps its own copy.
//
// A value with a "tail" is a sum of two doubles, the second below half a unit of the first.
namespace ondamere::math {
namespace {

template <class V>
using MaskOf = decltype(lanesLess(V{}, V{}));

// a + b = s + e exactly.
template <class V>
inline void twoSum(V a, V b, V& s, V& e) {
  s = a + b;
  const V bb = s - a;
  e = (a - (s - bb)) + (b - bb);
}

// a * b = p + e exactly (operands below 2^996 in magnitude), by halves of 26 bits.
template <class V>
inline void twoProd(V a, V b, V& p, V& e) {
  const V split = lanesBroadcast<V>(134217729.0);
  const V ca = split * a, cb = split * b;
  const V ah = ca - (ca - a), bh = cb - (cb - b);
  const V al = a - ah, bl = b - bh;
  p = a * b;
  e = ((ah * bh - p) + ah * bl + al * bh) + al * bl;
}

template <class V>
inline V horner(V z, const double* c, int count) {
  V acc = lanesBroadcast<V>(c[count - 1]);
  for (int i = count - 2; i >= 0; --i) acc = acc * z + lanesBroadcast<V>(c[i]);
  return acc;
}

// sin(x) = x + x^3 P(x^2), cos(x) = 1 - x^2 / 2 + x^4 Q(x^2), |x| <= pi / 4 (tools/math/fit_coefficients.py).
constexpr double kSinCoeffs[] = {-0x1.5555555555555p-3, 0x1.1111111111110p-7, -0x1.a01a01a019938p-13,
                                 0x1.71de3a546095bp-19, -0x1.ae645412c560cp-26, 0x1.61217f0b800d5p-33,
                                 -0x1.ab17d404de5b3p-41};
constexpr double kCosCoeffs[] = {0x1.5555555555555p-5, -0x1.6c16c16c16c16p-10, 0x1.a01a01a019d0ap-16,
                                 -0x1.27e4fb7712d65p-22, 0x1.1eed8deb97a97p-29, -0x1.9394ba0cd6ed5p-37,
                                 0x1.ab785b00b4646p-45};

// sin(rh + rl), or cos(rh + rl) where useCos, for |rh| <= pi / 4 (slightly more after rounding) and
// |rl| below half a unit of rh. Each lane evaluates one polynomial, its coefficients chosen per lane.
template <class V>
inline V sinOrCos(V rh, V rl, MaskOf<V> useCos) {
  const V one = lanesBroadcast<V>(1.0), half = lanesBroadcast<V>(0.5);
  const V z = rh * rh;
  V p = lanesSelect(useCos, lanesBroadcast<V>(kCosCoeffs[6]), lanesBroadcast<V>(kSinCoeffs[6]));
  for (int i = 5; i >= 0; --i)
    p = p * z + lanesSelect(useCos, lanesBroadcast<V>(kCosCoeffs[i]), lanesBroadcast<V>(kSinCoeffs[i]));
  const V sinValue = rh + ((rh * z) * p + (rl - half * z * rl));
  const V hz = half * z;
  const V w = one - hz;
  const V cosValue = w + (((one - w) - hz) + ((z * z) * p - rh * rl));
  return lanesSelect(useCos, cosValue, sinValue);
}

// pi / 2 in pieces of 33 bits and a rounded remainder: n times each of the first three is exact
// for |n| <= 2^20.
constexpr double kPio2Part1 = 0x1.921fb54400000p+0;
constexpr double kPio2Part2 = 0x1.0b4611a600000p-34;
constexpr double kPio2Part3 = 0x1.3198a2e000000p-69;
constexpr double kPio2Part4 = 0x1.b839a252049c1p-104;
constexpr double kTwoOverPi = 0x1.45f306dc9c883p-1;
constexpr double kRoundMagic = 0x1.8p52;  // adding it rounds to a whole number, kept in the low bits
// Below this the reduction by pieces is exact enough; beyond it the scalar reduction takes over.
constexpr double kReductionLimit = 0x1.921fb54442d18p+20;
constexpr double kTinyAngle = 0x1p-27;    // below it sin(x) rounds to x and cos(x) to 1

// x - n pi / 2 = rh + rl with n the nearest whole number to x 2 / pi; t carries n in its low bits.
template <class V>
inline void reduceQuadrant(V x, V& rh, V& rl, V& t) {
  t = x * lanesBroadcast<V>(kTwoOverPi) + lanesBroadcast<V>(kRoundMagic);
  const V n = t - lanesBroadcast<V>(kRoundMagic);
  const V a = x - n * lanesBroadcast<V>(kPio2Part1);
  V b, eb, c, ec;
  twoSum(a, -(n * lanesBroadcast<V>(kPio2Part2)), b, eb);
  twoSum(b, -(n * lanesBroadcast<V>(kPio2Part3)), c, ec);
  const V lo = (eb + ec) - n * lanesBroadcast<V>(kPio2Part4);
  twoSum(c, lo, rh, rl);
}

// sin or cos from a reduced argument whose quadrant has bit 0 `odd` and bit 1 `upper`.
template <class V>
inline V sinFromQuadrant(V rh, V rl, MaskOf<V> odd, MaskOf<V> upper) {
  const V r = sinOrCos(rh, rl, odd);
  return lanesSelect(upper, -r, r);
}

template <class V>
inline V cosFromQuadrant(V rh, V rl, MaskOf<V> odd, MaskOf<V> upper) {
  const V r = sinOrCos(rh, rl, lanesNot(odd));
  return lanesSelect(lanesXor(odd, upper), -r, r);
}

// Lanes the reduction by pieces cannot take (large, infinite or NaN).
template <class V>
inline MaskOf<V> beyondReduction(V x) {
  return lanesNot(lanesLess(lanesAbs(x), lanesBroadcast<V>(kReductionLimit)));
}

template <class V>
inline V sinCore(V x) {
  V rh, rl, t;
  reduceQuadrant(x, rh, rl, t);
  const V s = sinFromQuadrant(rh, rl, lanesBit(t, 0), lanesBit(t, 1));
  return lanesSelect(lanesLess(lanesAbs(x), lanesBroadcast<V>(kTinyAngle)), x, s);
}

template <class V>
inline V cosCore(V x) {
  V rh, rl, t;
  reduceQuadrant(x, rh, rl, t);
  const V c = cosFromQuadrant(rh, rl, lanesBit(t, 0), lanesBit(t, 1));
  return lanesSelect(lanesLess(lanesAbs(x), lanesBroadcast<V>(kTinyAngle)), lanesBroadcast<V>(1.0), c);
}

// atan(s) = s + s^3 A(s^2), |s| <= 7/16.
constexpr double kAtanCoeffs[] = {-0x1.5555555555555p-2, 0x1.99999999998c5p-3, -0x1.2492492485503p-3,
                                  0x1.c71c71bd2b8bcp-4, -0x1.745d154c84f7ap-4, 0x1.3b1375ce5bdc6p-4,
                                  -0x1.110c9ce7b0572p-4, 0x1.e170800a46210p-5, -0x1.ab59b417b2d3fp-5,
                                  0x1.7001816fd063fp-5, -0x1.0f62bba6a2558p-5, 0x1.e4167464d3de8p-7};
constexpr double kPiHi = 0x1.921fb54442d18p+1, kPiLo = 0x1.1a62633145c07p-53;
constexpr double kPio2Hi = 0x1.921fb54442d18p+0, kPio2Lo = 0x1.1a62633145c07p-54;
constexpr double kAtanHalfHi = 0x1.dac670561bb4fp-2, kAtanHalfLo = 0x1.a2b7f222f65e2p-56;
constexpr double kPio4Hi = 0x1.921fb54442d18p-1, kPio4Lo = 0x1.1a62633145c07p-55;
// The core takes both magnitudes in [2^-500, 2^500]; the scalar function scales the others.
constexpr double kAtanSmallest = 0x1p-500, kAtanLargest = 0x1p500;

// Lanes the core cannot take: a zero, infinite or NaN operand, or a magnitude outside its range.
template <class V>
inline MaskOf<V> atan2FallbackLane(V y, V x) {
  const V lo = lanesBroadcast<V>(kAtanSmallest), hi = lanesBroadcast<V>(kAtanLargest);
  const V ax = lanesAbs(x), ay = lanesAbs(y);
  const auto inRange = [&](V a) { return lanesAnd(lanesLessEq(lo, a), lanesLessEq(a, hi)); };
  return lanesNot(lanesAnd(inRange(ax), inRange(ay)));
}

template <class V>
inline V atan2Core(V y, V x) {
  const V zero = lanesBroadcast<V>(0.0), one = lanesBroadcast<V>(1.0), half = lanesBroadcast<V>(0.5);
  const V ax = lanesAbs(x), ay = lanesAbs(y);
  const auto swap = lanesLess(ax, ay);
  const V mn = lanesSelect(swap, ax, ay), mx = lanesSelect(swap, ay, ax);

  // t = mn / mx with its tail, in [0, 1]; the tail makes up for a quotient taken by the reciprocal.
  const V rmx = one / mx;
  const V th = mn * rmx;
  V ph, pl;
  twoProd(th, mx, ph, pl);
  const V tl = ((mn - ph) - pl) * rmx;

  // atan(t) = atan(c) + atan((t - c) / (1 + c t)) with c 0, 1/2 or 1.
  const auto mid = lanesLessEq(lanesBroadcast<V>(0.4375), th);
  const auto top = lanesLessEq(lanesBroadcast<V>(0.6875), th);
  const V c = lanesSelect(top, one, lanesSelect(mid, half, zero));
  const V aHi = lanesSelect(top, lanesBroadcast<V>(kPio4Hi), lanesSelect(mid, lanesBroadcast<V>(kAtanHalfHi), zero));
  const V aLo = lanesSelect(top, lanesBroadcast<V>(kPio4Lo), lanesSelect(mid, lanesBroadcast<V>(kAtanHalfLo), zero));
  const V nh = th - c;  // exact
  V dh, dl;
  twoSum(one, c * th, dh, dl);
  const V rdh = one / dh;
  const V sh = nh * rdh;
  V qh, ql;
  twoProd(sh, dh, qh, ql);
  const V sl = ((((nh - qh) - ql) + tl) - sh * dl) * rdh;
  const V z = sh * sh;
  const V tail = (sh * z) * horner(z, kAtanCoeffs, 12) + (sl - sl * z);

  // Quadrant: b + sign * atan(t), b 0, pi / 2 or pi.
  const auto xNeg = lanesLess(x, zero);
  const auto minus = lanesXor(swap, xNeg);
  const V bHi = lanesSelect(swap, lanesBroadcast<V>(kPio2Hi), lanesSelect(xNeg, lanesBroadcast<V>(kPiHi), zero));
  const V bLo = lanesSelect(swap, lanesBroadcast<V>(kPio2Lo), lanesSelect(xNeg, lanesBroadcast<V>(kPiLo), zero));
  const auto signed_ = [&](V v) { return lanesSelect(minus, -v, v); };
  V s1, e1, s2, e2;
  twoSum(bHi, signed_(aHi), s1, e1);
  twoSum(s1, signed_(sh), s2, e2);
  const V r = s2 + (((e1 + e2) + bLo) + signed_(aLo + tail));
  return lanesXorSign(r, y);
}

// pow(x, 0.5).
template <class V>
inline V powHalfCore(V x) {
  const V inf = lanesBroadcast<V>(__builtin_inf());
  return lanesSelect(lanesEqual(x, -inf), inf, lanesSqrt(x) + lanesBroadcast<V>(0.0));
}

}  // namespace
}  // namespace ondamere::math
