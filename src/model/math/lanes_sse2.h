// SPDX-License-Identifier: MIT
#pragma once
// Two lanes of SSE2.
#include <emmintrin.h>

#include "model/math/lanes_scalar.h"

namespace ondamere::math {
namespace {

struct Sse2 {
  __m128d v;
  static constexpr int width = 2;
};
struct Sse2Mask {
  __m128d m;
};

inline Sse2 operator+(Sse2 a, Sse2 b) { return {_mm_add_pd(a.v, b.v)}; }
inline Sse2 operator-(Sse2 a, Sse2 b) { return {_mm_sub_pd(a.v, b.v)}; }
inline Sse2 operator*(Sse2 a, Sse2 b) { return {_mm_mul_pd(a.v, b.v)}; }
inline Sse2 operator/(Sse2 a, Sse2 b) { return {_mm_div_pd(a.v, b.v)}; }
inline Sse2 operator-(Sse2 a) { return {_mm_xor_pd(a.v, _mm_set1_pd(-0.0))}; }

template <>
inline Sse2 lanesBroadcast<Sse2>(double a) {
  return {_mm_set1_pd(a)};
}
inline Sse2Mask lanesLess(Sse2 a, Sse2 b) { return {_mm_cmplt_pd(a.v, b.v)}; }
inline Sse2Mask lanesLessEq(Sse2 a, Sse2 b) { return {_mm_cmple_pd(a.v, b.v)}; }
inline Sse2Mask lanesEqual(Sse2 a, Sse2 b) { return {_mm_cmpeq_pd(a.v, b.v)}; }
inline Sse2 lanesSelect(Sse2Mask m, Sse2 a, Sse2 b) {
  return {_mm_or_pd(_mm_and_pd(m.m, a.v), _mm_andnot_pd(m.m, b.v))};
}
inline Sse2 lanesAbs(Sse2 a) { return {_mm_andnot_pd(_mm_set1_pd(-0.0), a.v)}; }
inline Sse2 lanesSqrt(Sse2 a) { return {_mm_sqrt_pd(a.v)}; }
inline Sse2 lanesXorSign(Sse2 a, Sse2 s) { return {_mm_xor_pd(a.v, _mm_and_pd(s.v, _mm_set1_pd(-0.0)))}; }
inline Sse2Mask lanesBit(Sse2 a, int b) {
  const __m128i bit = _mm_set1_epi64x(static_cast<long long>(1ull << b));
  const __m128i low = _mm_cmpeq_epi32(_mm_and_si128(_mm_castpd_si128(a.v), bit), bit);
  // Both halves of each lane from its low half (b < 32).
  return {_mm_castsi128_pd(_mm_shuffle_epi32(low, _MM_SHUFFLE(2, 2, 0, 0)))};
}
inline Sse2Mask lanesAnd(Sse2Mask a, Sse2Mask b) { return {_mm_and_pd(a.m, b.m)}; }
inline Sse2Mask lanesOr(Sse2Mask a, Sse2Mask b) { return {_mm_or_pd(a.m, b.m)}; }
inline Sse2Mask lanesXor(Sse2Mask a, Sse2Mask b) { return {_mm_xor_pd(a.m, b.m)}; }
inline Sse2Mask lanesNot(Sse2Mask a) { return {_mm_xor_pd(a.m, _mm_castsi128_pd(_mm_set1_epi32(-1)))}; }
inline bool lanesAny(Sse2Mask a) { return _mm_movemask_pd(a.m) != 0; }

inline Sse2 lanesLoad(const double* p, Sse2) { return {_mm_loadu_pd(p)}; }
inline void lanesStore(double* p, Sse2 a) { _mm_storeu_pd(p, a.v); }

}  // namespace
}  // namespace ondamere::math
