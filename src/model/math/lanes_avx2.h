// SPDX-License-Identifier: MIT
#pragma once
// Four lanes of AVX2 (no FMA: the file is compiled with -mavx2 alone).
#include <immintrin.h>

#include "model/math/lanes_scalar.h"

namespace ondamere::math {
namespace {

struct Avx2 {
  __m256d v;
  static constexpr int width = 4;
};
struct Avx2Mask {
  __m256d m;
};

inline Avx2 operator+(Avx2 a, Avx2 b) { return {_mm256_add_pd(a.v, b.v)}; }
inline Avx2 operator-(Avx2 a, Avx2 b) { return {_mm256_sub_pd(a.v, b.v)}; }
inline Avx2 operator*(Avx2 a, Avx2 b) { return {_mm256_mul_pd(a.v, b.v)}; }
inline Avx2 operator/(Avx2 a, Avx2 b) { return {_mm256_div_pd(a.v, b.v)}; }
inline Avx2 operator-(Avx2 a) { return {_mm256_xor_pd(a.v, _mm256_set1_pd(-0.0))}; }

template <>
inline Avx2 lanesBroadcast<Avx2>(double a) {
  return {_mm256_set1_pd(a)};
}
inline Avx2Mask lanesLess(Avx2 a, Avx2 b) { return {_mm256_cmp_pd(a.v, b.v, _CMP_LT_OQ)}; }
inline Avx2Mask lanesLessEq(Avx2 a, Avx2 b) { return {_mm256_cmp_pd(a.v, b.v, _CMP_LE_OQ)}; }
inline Avx2Mask lanesEqual(Avx2 a, Avx2 b) { return {_mm256_cmp_pd(a.v, b.v, _CMP_EQ_OQ)}; }
inline Avx2 lanesSelect(Avx2Mask m, Avx2 a, Avx2 b) {
  return {_mm256_blendv_pd(b.v, a.v, m.m)};
}
inline Avx2 lanesAbs(Avx2 a) { return {_mm256_andnot_pd(_mm256_set1_pd(-0.0), a.v)}; }
inline Avx2 lanesSqrt(Avx2 a) { return {_mm256_sqrt_pd(a.v)}; }
inline Avx2 lanesXorSign(Avx2 a, Avx2 s) { return {_mm256_xor_pd(a.v, _mm256_and_pd(s.v, _mm256_set1_pd(-0.0)))}; }
inline Avx2Mask lanesBit(Avx2 a, int b) {
  const __m256i bit = _mm256_set1_epi64x(static_cast<long long>(1ull << b));
  return {_mm256_castsi256_pd(_mm256_cmpeq_epi64(_mm256_and_si256(_mm256_castpd_si256(a.v), bit), bit))};
}
inline Avx2Mask lanesAnd(Avx2Mask a, Avx2Mask b) { return {_mm256_and_pd(a.m, b.m)}; }
inline Avx2Mask lanesOr(Avx2Mask a, Avx2Mask b) { return {_mm256_or_pd(a.m, b.m)}; }
inline Avx2Mask lanesXor(Avx2Mask a, Avx2Mask b) { return {_mm256_xor_pd(a.m, b.m)}; }
inline Avx2Mask lanesNot(Avx2Mask a) { return {_mm256_xor_pd(a.m, _mm256_castsi256_pd(_mm256_set1_epi32(-1)))}; }
inline bool lanesAny(Avx2Mask a) { return _mm256_movemask_pd(a.m) != 0; }

inline Avx2 lanesLoad(const double* p, Avx2) { return {_mm256_loadu_pd(p)}; }
inline void lanesStore(double* p, Avx2 a) { _mm256_storeu_pd(p, a.v); }

}  // namespace
}  // namespace ondamere::math
