// SPDX-License-Identifier: MIT
#pragma once
// What a pixel's slopes decide (its tone, source position and wave strength), shared by the
// per-pixel shading and the row batches. Internal linkage: a file built for AVX2 keeps its own copy.
#include <cstdint>

#include "model/pixel_shading.h"

namespace ondamere::model {
namespace {

// For x < 0 the formula 1 / (x*x - x + 1) - 1 equals -(1 - 1 / (t*t + t + 1)) with t = -x, bit for
// bit (squaring and rounding are symmetric), so one division serves both signs; the sign is copied
// without a branch, and adding 0.0 turns the -0 of x = -0 back into the +0 the formula gives.
inline double softSignOf(double x) {
  const double t = __builtin_fabs(x);
  return __builtin_copysign(1 - 1 / (t * t + t + 1), x) + 0.0;
}

inline double softRampOf(double x) { return 1 - 1 / (x + (1.3 * x) * (1.3 * x) + 1); }

// Converts toward zero after limiting (NaN gives 0), so no value can make the conversion undefined.
inline int truncateLimitedOf(double x, double lo, double hi) {
  double v = x < lo ? lo : x;
  v = v > hi ? hi : v;
  v = x != x ? 0.0 : v;
  return static_cast<int>(v);
}

// dx, dy: the differences to the previous pixel of the row and of the column; dxBefore, dyBefore:
// theirs.
[[gnu::always_inline]] inline PixelShade shadeFromSlopes(const ShadingScalars& sc, int row, int col, double dx,
                                                         double dxBefore, double dy, double dyBefore,
                                                         const PixelHeight& h) {
  const double sx = softSignOf(dx * 0.6);
  const double sy = softSignOf(dy * 0.6);
  const double cx = softSignOf((dx - dxBefore) * h.scaleH * 10 * 0.6);
  const double cy = softSignOf((dy - dyBefore) * h.scaleV * 10 * 0.6);

  const double e = h.envelope;
  const double c0 = e - 0.02;
  const double c = c0 < 0.0 ? 0.0 : c0;
  const double vis = softRampOf(c * c * 100);

  const double lg = sc.shadeContrast * sx + sc.lightX;
  const double lf = sc.shadeContrast * sy + sc.lightY;
  const double lh = sc.lightSin * lf + sc.lightCos * lg;
  const double q = (lf * lf + lg * lg) * (1 - sc.lightLength) + sc.lightLength * lh * lh;
  const double shade = softRampOf(q);

  const double j = -((cy + cx) * e * 63);
  const double creaseRamp = softRampOf(2 * j * j) * sc.curvatureGain;  // always formed: a select, not a branch
  const double crease = j > 0 ? 0.0 : creaseRamp;

  const int tone = truncateLimitedOf(((sc.brightKeep * vis + sc.brightLevel) - shade - crease) * 255, 0, 255);

  // Displacement in 1/64 pixel; the limit only guards the conversion (|s| < 1 keeps real values far inside).
  constexpr double kShiftLimit = 1 << 28;
  const int fy = 64 * row + truncateLimitedOf(4096 * sc.refractionPx * sy, -kShiftLimit, kShiftLimit);
  const int fx = 64 * col + truncateLimitedOf(4096 * sc.refractionPx * sx, -kShiftLimit, kShiftLimit);
  return {tone, fy, fx, vis};
}

}  // namespace
}  // namespace ondamere::model
