// SPDX-License-Identifier: MIT
#pragma once
// One lane: plain doubles with bool masks, for the scalar functions and the portable batch.
#include <cstdint>

namespace ondamere::math {
namespace {

using Scalar = double;

// The representation of a double (the library's bit_cast is missing from some targets' libraries).
inline std::uint64_t bitsOf(double x) { return __builtin_bit_cast(std::uint64_t, x); }
inline double fromBits(std::uint64_t b) { return __builtin_bit_cast(double, b); }

inline bool lanesLess(double a, double b) { return a < b; }
inline bool lanesLessEq(double a, double b) { return a <= b; }
inline bool lanesEqual(double a, double b) { return a == b; }
inline double lanesSelect(bool m, double a, double b) { return m ? a : b; }
inline double lanesAbs(double a) { return fromBits(bitsOf(a) & ~(1ull << 63)); }
inline double lanesSqrt(double a) { return __builtin_sqrt(a); }
template <class V>
inline V lanesBroadcast(double a);
template <>
inline double lanesBroadcast<double>(double a) {
  return a;
}
// The sign bit of s moved onto a.
inline double lanesXorSign(double a, double s) {
  return fromBits(bitsOf(a) ^ (bitsOf(s) & (1ull << 63)));
}
// Whether bit `b` of the representation of a is set.
inline bool lanesBit(double a, int b) { return (bitsOf(a) >> b) & 1; }
inline bool lanesAnd(bool a, bool b) { return a && b; }
inline bool lanesOr(bool a, bool b) { return a || b; }
inline bool lanesXor(bool a, bool b) { return a != b; }
inline bool lanesNot(bool a) { return !a; }

}  // namespace
}  // namespace ondamere::math
