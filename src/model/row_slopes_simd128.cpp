// SPDX-License-Identifier: MIT
// rowSlopes for WebAssembly SIMD128 (the page), two pixels at a time in f64 lanes: the differences
// along the row from the previous pair's lanes, then shadeFromSlopes's operations in its order
// (no fused or relaxed forms, so every value is its value), its selects as pmin/pmax/bitselect, and
// its three limited conversions as the limits followed by i32x4.trunc_sat_f64x2_s_zero: after the
// limits every value fits, and NaN, which passes both limits, converts to 0 as truncateLimitedOf
// gives it. An odd last pixel goes through shadeFromSlopes itself. Built only into the page
// (ONDAMERE_SIMD128_BATCHES), chosen at the simd128 level.
#ifdef ONDAMERE_SIMD128_BATCHES
#include <wasm_simd128.h>

#include <cstdint>

#include "model/slope_shade.h"

namespace ondamere::model {
namespace {

inline v128_t splat(double x) { return wasm_f64x2_splat(x); }

// 1 - 1 / (t*t + t + 1) with t = |x|, the sign of x copied, + 0.0 (softSignOf).
inline v128_t softSign(v128_t x) {
  const v128_t one = splat(1.0);
  const v128_t t = wasm_f64x2_abs(x);
  const v128_t r = wasm_f64x2_sub(one, wasm_f64x2_div(one, wasm_f64x2_add(wasm_f64x2_add(wasm_f64x2_mul(t, t), t), one)));
  const v128_t signed_ = wasm_v128_bitselect(x, r, splat(-0.0));
  return wasm_f64x2_add(signed_, splat(0.0));
}

// 1 - 1 / (x + (1.3x)^2 + 1) (softRampOf).
inline v128_t softRamp(v128_t x) {
  const v128_t one = splat(1.0);
  const v128_t s = wasm_f64x2_mul(splat(1.3), x);
  return wasm_f64x2_sub(one, wasm_f64x2_div(one, wasm_f64x2_add(wasm_f64x2_add(x, wasm_f64x2_mul(s, s)), one)));
}

// truncateLimitedOf in the two low i32 lanes: x < lo ? lo : x is pmax(x, lo), v > hi ? hi : v is
// pmin(v, hi), both keep NaN, which trunc_sat turns into 0.
inline v128_t truncateLimited(v128_t x, v128_t lo, v128_t hi) {
  return wasm_i32x4_trunc_sat_f64x2_zero(wasm_f64x2_pmin(wasm_f64x2_pmax(x, lo), hi));
}

}  // namespace

void rowSlopesSimd128(const ShadingScalars& sc, RowState& rs, std::int32_t row, const PixelHeight* h,
                      std::int32_t begin, std::int32_t end, const RowShades& out) {
  double* const prevRowHeight = rs.prevRowHeight.get();
  double* const prevRowDiff = rs.prevRowDiff.get();
  // The scalars' values as shadeFromSlopes forms them (each a product of scalars alone).
  const v128_t contrast = splat(sc.shadeContrast), lightX = splat(sc.lightX), lightY = splat(sc.lightY);
  const v128_t lightSin = splat(sc.lightSin), lightCos = splat(sc.lightCos);
  const v128_t lengthKeep = splat(1 - sc.lightLength), length = splat(sc.lightLength);
  const v128_t gain = splat(sc.curvatureGain), keep = splat(sc.brightKeep), level = splat(sc.brightLevel);
  const v128_t shift = splat(4096 * sc.refractionPx);
  const v128_t zero = splat(0.0), toneLo = splat(0.0), toneHi = splat(255.0);
  constexpr double kShiftLimit = 1 << 28;
  const v128_t shiftLo = splat(-kShiftLimit), shiftHi = splat(kShiftLimit);
  const v128_t rowBase = wasm_i32x4_splat(64 * row);
  // Lane 1 of these: the previous pixel's height along the row and its difference.
  v128_t hBefore = splat(rs.prevColHeight), dBefore = splat(rs.prevColDiff);
  std::int32_t col = begin;
  for (; col + 2 <= end; col += 2) {
    // The pair's ten fields (two PixelHeight of five doubles) in five loads, regrouped by field.
    const double* q = &h[col].hH;
    const v128_t l0 = wasm_v128_load(q), l1 = wasm_v128_load(q + 2), l2 = wasm_v128_load(q + 4);
    const v128_t l3 = wasm_v128_load(q + 6), l4 = wasm_v128_load(q + 8);
    const v128_t hH = wasm_i64x2_shuffle(l0, l2, 0, 3), hV = wasm_i64x2_shuffle(l0, l3, 1, 2);
    const v128_t sH = wasm_i64x2_shuffle(l1, l3, 0, 3), sV = wasm_i64x2_shuffle(l1, l4, 1, 2);
    const v128_t e = wasm_i64x2_shuffle(l2, l4, 0, 3);

    const v128_t dx = wasm_f64x2_sub(hH, wasm_i64x2_shuffle(hBefore, hH, 1, 2));
    const v128_t dxBefore = wasm_i64x2_shuffle(dBefore, dx, 1, 2);
    hBefore = hH, dBefore = dx;
    const v128_t dy = wasm_f64x2_sub(hV, wasm_v128_load(prevRowHeight + col));
    const v128_t dyBefore = wasm_v128_load(prevRowDiff + col);

    const v128_t k06 = splat(0.6), k10 = splat(10.0);
    const v128_t sx = softSign(wasm_f64x2_mul(dx, k06));
    const v128_t sy = softSign(wasm_f64x2_mul(dy, k06));
    const v128_t cx = softSign(wasm_f64x2_mul(wasm_f64x2_mul(wasm_f64x2_mul(wasm_f64x2_sub(dx, dxBefore), sH), k10), k06));
    const v128_t cy = softSign(wasm_f64x2_mul(wasm_f64x2_mul(wasm_f64x2_mul(wasm_f64x2_sub(dy, dyBefore), sV), k10), k06));

    const v128_t c = wasm_f64x2_pmax(wasm_f64x2_sub(e, splat(0.02)), zero);  // c0 < 0 ? 0 : c0
    const v128_t vis = softRamp(wasm_f64x2_mul(wasm_f64x2_mul(c, c), splat(100.0)));

    const v128_t lg = wasm_f64x2_add(wasm_f64x2_mul(contrast, sx), lightX);
    const v128_t lf = wasm_f64x2_add(wasm_f64x2_mul(contrast, sy), lightY);
    const v128_t lh = wasm_f64x2_add(wasm_f64x2_mul(lightSin, lf), wasm_f64x2_mul(lightCos, lg));
    const v128_t q2 = wasm_f64x2_add(
        wasm_f64x2_mul(wasm_f64x2_add(wasm_f64x2_mul(lf, lf), wasm_f64x2_mul(lg, lg)), lengthKeep),
        wasm_f64x2_mul(wasm_f64x2_mul(length, lh), lh));
    const v128_t shade = softRamp(q2);

    const v128_t j = wasm_f64x2_neg(wasm_f64x2_mul(wasm_f64x2_mul(wasm_f64x2_add(cy, cx), e), splat(63.0)));
    const v128_t creaseRamp = wasm_f64x2_mul(softRamp(wasm_f64x2_mul(wasm_f64x2_mul(splat(2.0), j), j)), gain);
    const v128_t crease = wasm_v128_bitselect(zero, creaseRamp, wasm_f64x2_gt(j, zero));

    const v128_t toneValue = wasm_f64x2_mul(
        wasm_f64x2_sub(wasm_f64x2_sub(wasm_f64x2_add(wasm_f64x2_mul(keep, vis), level), shade), crease), toneHi);
    const v128_t tone = truncateLimited(toneValue, toneLo, toneHi);
    const v128_t fy = wasm_i32x4_add(rowBase, truncateLimited(wasm_f64x2_mul(shift, sy), shiftLo, shiftHi));
    const v128_t fx = wasm_i32x4_add(wasm_i32x4_make(64 * col, 64 * (col + 1), 0, 0),
                                     truncateLimited(wasm_f64x2_mul(shift, sx), shiftLo, shiftHi));

    wasm_v128_store64_lane(out.tone + col, tone, 0);
    wasm_v128_store64_lane(out.fy + col, fy, 0);
    wasm_v128_store64_lane(out.fx + col, fx, 0);
    wasm_v128_store(out.vis + col, vis);
    wasm_v128_store(prevRowDiff + col, dy);
    wasm_v128_store(prevRowHeight + col, hV);
  }
  double hLast = wasm_f64x2_extract_lane(hBefore, 1), dLast = wasm_f64x2_extract_lane(dBefore, 1);
  for (; col < end; ++col) {
    const PixelHeight& p = h[col];
    const double dx = p.hH - hLast;
    const double dy = p.hV - prevRowHeight[col];
    out.set(col, shadeFromSlopes(sc, row, col, dx, dLast, dy, prevRowDiff[col], p));
    hLast = p.hH, dLast = dx;
    prevRowDiff[col] = dy;
    prevRowHeight[col] = p.hV;
  }
  rs.prevColHeight = hLast;
  rs.prevColDiff = dLast;
}

}  // namespace ondamere::model
#endif
