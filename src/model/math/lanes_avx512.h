// SPDX-License-Identifier: MIT
#pragma once
// Eight lanes of AVX-512 with the mask registers for masks (no FMA, no approximations such as
// rcp14 or rsqrt14: the file is compiled with the AVX-512 flags and -mno-fma, and every operation
// here is one of the scalar form's, correctly rounded).
#include <immintrin.h>

#include "model/math/lanes_scalar.h"

namespace ondamere::math {
namespace {

struct Avx512 {
  __m512d v;
  static constexpr int width = 8;
};
struct Avx512Mask {
  __mmask8 m;
};

inline Avx512 operator+(Avx512 a, Avx512 b) { return {_mm512_add_pd(a.v, b.v)}; }
inline Avx512 operator-(Avx512 a, Avx512 b) { return {_mm512_sub_pd(a.v, b.v)}; }
inline Avx512 operator*(Avx512 a, Avx512 b) { return {_mm512_mul_pd(a.v, b.v)}; }
inline Avx512 operator/(Avx512 a, Avx512 b) { return {_mm512_div_pd(a.v, b.v)}; }
inline Avx512 operator-(Avx512 a) { return {_mm512_xor_pd(a.v, _mm512_set1_pd(-0.0))}; }

template <>
inline Avx512 lanesBroadcast<Avx512>(double a) {
  return {_mm512_set1_pd(a)};
}
inline Avx512Mask lanesLess(Avx512 a, Avx512 b) { return {_mm512_cmp_pd_mask(a.v, b.v, _CMP_LT_OQ)}; }
inline Avx512Mask lanesLessEq(Avx512 a, Avx512 b) { return {_mm512_cmp_pd_mask(a.v, b.v, _CMP_LE_OQ)}; }
inline Avx512Mask lanesEqual(Avx512 a, Avx512 b) { return {_mm512_cmp_pd_mask(a.v, b.v, _CMP_EQ_OQ)}; }
// a where the mask is set, b elsewhere (the blend takes its second operand where the mask is set).
inline Avx512 lanesSelect(Avx512Mask m, Avx512 a, Avx512 b) { return {_mm512_mask_blend_pd(m.m, b.v, a.v)}; }
inline Avx512 lanesAbs(Avx512 a) { return {_mm512_andnot_pd(_mm512_set1_pd(-0.0), a.v)}; }
// Every lane, zeroing none (the plain form trips GCC 12's uninitialised-value warning on its own
// header's placeholder operand).
inline Avx512 lanesSqrt(Avx512 a) { return {_mm512_maskz_sqrt_pd(static_cast<__mmask8>(0xff), a.v)}; }
inline Avx512 lanesXorSign(Avx512 a, Avx512 s) {
  return {_mm512_xor_pd(a.v, _mm512_and_pd(s.v, _mm512_set1_pd(-0.0)))};
}
inline Avx512Mask lanesBit(Avx512 a, int b) {
  const __m512i bit = _mm512_set1_epi64(static_cast<long long>(1ull << b));
  return {_mm512_test_epi64_mask(_mm512_castpd_si512(a.v), bit)};
}
inline Avx512Mask lanesAnd(Avx512Mask a, Avx512Mask b) { return {static_cast<__mmask8>(a.m & b.m)}; }
inline Avx512Mask lanesOr(Avx512Mask a, Avx512Mask b) { return {static_cast<__mmask8>(a.m | b.m)}; }
inline Avx512Mask lanesXor(Avx512Mask a, Avx512Mask b) { return {static_cast<__mmask8>(a.m ^ b.m)}; }
inline Avx512Mask lanesNot(Avx512Mask a) { return {static_cast<__mmask8>(~a.m)}; }
inline bool lanesAny(Avx512Mask a) { return a.m != 0; }

inline Avx512 lanesLoad(const double* p, Avx512) { return {_mm512_loadu_pd(p)}; }
inline void lanesStore(double* p, Avx512 a) { _mm512_storeu_pd(p, a.v); }

}  // namespace
}  // namespace ondamere::math
