// SPDX-License-Identifier: MIT
#pragma once
// Two lanes of WebAssembly SIMD128 (no relaxed forms: fused multiply-add would change the bits).
#include <wasm_simd128.h>

#include "model/math/lanes_scalar.h"

namespace ondamere::math {
namespace {

struct Simd128 {
  v128_t v;
  static constexpr int width = 2;
};
struct Simd128Mask {
  v128_t m;
};

inline Simd128 operator+(Simd128 a, Simd128 b) { return {wasm_f64x2_add(a.v, b.v)}; }
inline Simd128 operator-(Simd128 a, Simd128 b) { return {wasm_f64x2_sub(a.v, b.v)}; }
inline Simd128 operator*(Simd128 a, Simd128 b) { return {wasm_f64x2_mul(a.v, b.v)}; }
inline Simd128 operator/(Simd128 a, Simd128 b) { return {wasm_f64x2_div(a.v, b.v)}; }
inline Simd128 operator-(Simd128 a) { return {wasm_f64x2_neg(a.v)}; }

template <>
inline Simd128 lanesBroadcast<Simd128>(double a) {
  return {wasm_f64x2_splat(a)};
}
inline Simd128Mask lanesLess(Simd128 a, Simd128 b) { return {wasm_f64x2_lt(a.v, b.v)}; }
inline Simd128Mask lanesLessEq(Simd128 a, Simd128 b) { return {wasm_f64x2_le(a.v, b.v)}; }
inline Simd128Mask lanesEqual(Simd128 a, Simd128 b) { return {wasm_f64x2_eq(a.v, b.v)}; }
inline Simd128 lanesSelect(Simd128Mask m, Simd128 a, Simd128 b) { return {wasm_v128_bitselect(a.v, b.v, m.m)}; }
inline Simd128 lanesAbs(Simd128 a) { return {wasm_f64x2_abs(a.v)}; }
inline Simd128 lanesSqrt(Simd128 a) { return {wasm_f64x2_sqrt(a.v)}; }
inline Simd128 lanesXorSign(Simd128 a, Simd128 s) {
  return {wasm_v128_xor(a.v, wasm_v128_and(s.v, wasm_f64x2_splat(-0.0)))};
}
inline Simd128Mask lanesBit(Simd128 a, int b) {
  const v128_t bit = wasm_i64x2_splat(static_cast<long long>(1ull << b));
  return {wasm_i64x2_eq(wasm_v128_and(a.v, bit), bit)};
}
inline Simd128Mask lanesAnd(Simd128Mask a, Simd128Mask b) { return {wasm_v128_and(a.m, b.m)}; }
inline Simd128Mask lanesOr(Simd128Mask a, Simd128Mask b) { return {wasm_v128_or(a.m, b.m)}; }
inline Simd128Mask lanesXor(Simd128Mask a, Simd128Mask b) { return {wasm_v128_xor(a.m, b.m)}; }
inline Simd128Mask lanesNot(Simd128Mask a) { return {wasm_v128_not(a.m)}; }
inline bool lanesAny(Simd128Mask a) { return wasm_v128_any_true(a.m); }

inline Simd128 lanesLoad(const double* p, Simd128) { return {wasm_v128_load(p)}; }
inline void lanesStore(double* p, Simd128 a) { wasm_v128_store(p, a.v); }

}  // namespace
}  // namespace ondamere::math
