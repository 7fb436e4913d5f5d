// SPDX-License-Identifier: MIT
#pragma once
// The body of rowHeights, compiled once per vector unit (row_heights.cpp, row_heights_avx2.cpp,
// row_heights_avx512.cpp): plain loops the compiler vectorises without reordering a single
// operation. Internal linkage throughout, and no inline function from another header, so that no
// AVX2 or AVX-512 copy of one can stand in for the baseline's.
#include <cstdint>

#include "model/math/functions.h"
#include "model/pixel_shading.h"

namespace ondamere::model {
namespace {

constexpr int kChunk = 64;
constexpr double kPiRow = 3.141592653589793;
constexpr double kTwoPiRow = 6.283185307179586;
constexpr double kMinDivisorRow = 1e-6;

struct WaveTerms {
  double elevation[kChunk], stretch[kChunk], envelope[kChunk];
};

// evaluateWave at (vp, up[i]) for i < n.
void waveTerms(const WaveRecord& rec, std::int32_t shape, double vp, const double* up, int n, WaveTerms& out) {
  if (!(rec.amplitude >= 0.005)) {
    for (int i = 0; i < n; ++i) {
      out.elevation[i] = 0.0;
      out.stretch[i] = 1.0;
      out.envelope[i] = 0.0;
    }
    return;
  }
  double x[kChunk], y[kChunk], theta[kChunk], arg[kChunk], r[kChunk];
  const double d = vp - (2 * rec.centreY - 0.5);
  const double dSin = d * rec.rotSin, dCos = d * rec.rotCos;
  const double centreU = 2 * rec.centreX - 0.5;
  for (int i = 0; i < n; ++i) {
    const double e = up[i] - centreU;
    x[i] = e * rec.rotCos + dSin;
    y[i] = dCos - e * rec.rotSin;
  }
  const bool angular = (shape >= 1 && shape <= 3) || rec.spiral != 0.0;
  if (angular) {
    math::atan2Batch(y, x, theta, n);
  } else {
    for (int i = 0; i < n; ++i) theta[i] = 0.0;
  }
  // The squared radius times the angular factor.
  if (shape >= 1 && shape <= 3) {
    const double lobes = shape == 1 ? 3 : shape == 2 ? 4 : 5;
    const double turn = shape == 1 ? (rec.spiral * 0.041666666666666664 + 1) * kPiRow
                                   : (rec.spiral * 0.125 + 1) * 1.5707963267948966;
    const double depth = shape == 1 ? 0.3 : shape == 2 ? 0.2 : 0.1;
    if (shape == 3) {
      for (int i = 0; i < n; ++i) arg[i] = lobes * theta[i];
    } else {
      for (int i = 0; i < n; ++i) arg[i] = turn + lobes * theta[i];
    }
    math::sinBatch(arg, arg, n);
    for (int i = 0; i < n; ++i) arg[i] = (y[i] * y[i] + x[i] * x[i]) * (1 + depth * arg[i]);
  } else {
    for (int i = 0; i < n; ++i) arg[i] = (y[i] * y[i] + x[i] * x[i]) * 1.0;
  }
  math::powHalfBatch(arg, r, n);

  const double centre = shape == 3 ? 20.0 : 8.0;
  const double expander = rec.expander > 0 ? rec.expander * 0.6 : rec.expander;
  const double sweepPhase = rec.sweep * kTwoPiRow;
  for (int i = 0; i < n; ++i) {
    const double kr = centre * r[i];
    const double q = 1 - 1 / ((3 * kr) * (3 * kr) + 1);
    const double env = q * q;
    const double rs = r[i] - rec.sweep;
    const double t = expander / (8 * (rs * rs) + 1);
    const double wf = (1 - t) * rec.frequency;
    const double a = rs * rec.decay;
    const double b = (1 / ((a * a) * (a * a) + 1)) * rec.amplitude * env;
    arg[i] = wf * r[i] * kPiRow + rec.spiral * theta[i] - sweepPhase;
    out.stretch[i] = b * wf + 1;
    out.envelope[i] = b;
  }
  math::cosBatch(arg, arg, n);
  for (int i = 0; i < n; ++i) out.elevation[i] = out.envelope[i] * arg[i];
}

void rowHeightsBody(const WaveField& w, double v, const double* u, std::int32_t count, PixelHeight* out) {
  const double k = 1.8 * w.viewTilt;
  double e = (v - 0.5) * k + 1;
  if ((e < 0 ? -e : e) < kMinDivisorRow) e = e < 0 || (e == 0 && 1 / e < 0) ? -kMinDivisorRow : kMinDivisorRow;
  const double d = e / (k + 1);
  const double vp = (v - 0.5) / d + 0.5;
  const double de = d * e;
  double up[kChunk];
  WaveTerms s1, s2;
  for (std::int32_t start = 0; start < count; start += kChunk) {
    const int n = count - start < kChunk ? static_cast<int>(count - start) : kChunk;
    for (int i = 0; i < n; ++i) up[i] = (u[start + i] - 0.5) / e + 0.5;
    waveTerms(w.wave1, w.shape1, vp, up, n, s1);
    waveTerms(w.wave2, w.shape2, vp, up, n, s2);
    PixelHeight* o = out + start;
    for (int i = 0; i < n; ++i) {
      const double g = s2.stretch[i] + s1.stretch[i];
      const double scaleH = e / g * w.maxSide * 0.016666666666666666;
      const double scaleV = de / g * w.maxSide * 0.016666666666666666;
      const double height = s2.elevation[i] + s1.elevation[i];
      o[i] = {height * scaleH, height * scaleV, scaleH, scaleV, (s2.envelope[i] + s1.envelope[i]) * 0.5};
    }
  }
}

}  // namespace
}  // namespace ondamere::model
