// SPDX-License-Identifier: MIT
#include "model/wave_field.h"

#include <cmath>

#include "model/math/functions.h"

namespace ondamere::model {
namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;

// Perspective divisor below which a row lies on or beyond the horizon. Image rows never get
// this close (a tilt of at most 111 keeps the divisor at 0.001 or more); only the rows above
// the image that seed the slope caches can, and there an exact zero would divide by zero.
constexpr double kMinDivisor = 1e-6;

void prepareWave(WaveRecord& rec, std::int32_t intensity, std::int32_t frequency, std::int32_t decay,
                 std::int32_t sweep, std::int32_t rotate, std::int32_t expand, std::int32_t placementH,
                 std::int32_t placementV, std::int32_t shape, std::int32_t visibility) {
  rec.amplitude = intensity * 0.01;
  rec.frequency = shape == 2 ? (frequency / 5) + 4.0 : frequency * 0.2 + 5.0;
  rec.decay = (decay + 25) * 0.06666666666666667;
  rec.sweep = sweep * 0.01;
  const double angle = (rotate - 50) * 0.031415926535897934;
  rec.rotSin = math::sin(angle);
  rec.rotCos = math::cos(angle);
  rec.expander = (expand - 50) * 0.02;
  rec.spiral = 0.0;  // the spirality setting does not enter the field
  rec.centreX = placementH * 0.005;
  rec.centreY = placementV * 0.005;
  if (visibility == 0) rec.amplitude = 0.0;
}

double angularFactor(std::int32_t shape, double spiral, double theta) {
  switch (shape) {
    case 1: return 1 + 0.3 * math::sin((spiral * 0.041666666666666664 + 1) * kPi + 3 * theta);
    case 2: return 1 + 0.2 * math::sin((spiral * 0.125 + 1) * 1.5707963267948966 + 4 * theta);
    case 3: return 1 + 0.1 * math::sin(5 * theta);
    default: return 1.0;
  }
}

double centreFactor(std::int32_t shape) { return shape == 3 ? 20.0 : 8.0; }

}  // namespace

void prepareWaves(const ParameterSet& p, WaveField& field) {
  prepareWave(field.wave1, p[wave1Intensity], p[wave1Frequency], p[wave1Decay], p[wave1Sweep],
              p[wave1Rotate], p[wave1Expand], p[wave1PlacementH], p[wave1PlacementV], p[wave1Shape],
              p[wave1Visibility]);
  prepareWave(field.wave2, p[wave2Intensity], p[wave2Frequency], p[wave2Decay], p[wave2Sweep],
              p[wave2Rotate], p[wave2Expand], p[wave2PlacementH], p[wave2PlacementV], p[wave2Shape],
              p[wave2Visibility]);
  field.shape1 = p[wave1Shape];
  field.shape2 = p[wave2Shape];
}

WaveSample evaluateWave(double v, double u, const WaveRecord& rec, std::int32_t shape) {
  WaveSample out;
  if (!(rec.amplitude >= 0.005)) return out;

  const double d = v - (2 * rec.centreY - 0.5);
  const double e = u - (2 * rec.centreX - 0.5);
  const double x = e * rec.rotCos + d * rec.rotSin;
  const double y = d * rec.rotCos - e * rec.rotSin;
  // The angle counts only in the lobed shapes and through the spirality; a circular wave without
  // spirality adds 0 * theta = +-0 to the phase, which leaves its cosine as it is, so it skips
  // the arc tangent.
  const bool angular = (shape >= 1 && shape <= 3) || rec.spiral != 0.0;
  const double theta = angular ? math::atan2(y, x) : 0.0;
  const double rho2 = y * y + x * x;
  const double r = math::powHalf(rho2 * angularFactor(shape, rec.spiral, theta));

  // Centre suppression: the wave vanishes at its own centre.
  const double kr = centreFactor(shape) * r;
  const double q = 1 - 1 / ((3 * kr) * (3 * kr) + 1);
  const double env = q * q;

  const double rs = r - rec.sweep;
  const double t = rec.expander > 0 ? rec.expander * 0.6 / (8 * (rs * rs) + 1)
                                    : rec.expander / (8 * (rs * rs) + 1);
  const double wf = (1 - t) * rec.frequency;

  const double a = rs * rec.decay;
  const double b = (1 / ((a * a) * (a * a) + 1)) * rec.amplitude * env;

  const double phase = wf * r * kPi + rec.spiral * theta - rec.sweep * kTwoPi;
  out.elevation = b * math::cos(phase);
  out.stretch = b * wf + 1;
  out.envelope = b;
  return out;
}

HeightSample combinedHeight(const WaveField& field, double v, double u) {
  const double k = 1.8 * field.viewTilt;
  double e = (v - 0.5) * k + 1;
  if (std::fabs(e) < kMinDivisor) e = std::signbit(e) ? -kMinDivisor : kMinDivisor;
  const double d = e / (k + 1);
  const double vp = (v - 0.5) / d + 0.5;
  const double up = (u - 0.5) / e + 0.5;

  HeightSample out;
  out.s1 = evaluateWave(vp, up, field.wave1, field.shape1);
  out.s2 = evaluateWave(vp, up, field.wave2, field.shape2);
  const double g = out.s2.stretch + out.s1.stretch;
  out.scaleH = e / g * field.maxSide * 0.016666666666666666;
  out.scaleV = d * e / g * field.maxSide * 0.016666666666666666;
  out.height = out.s2.elevation + out.s1.elevation;
  return out;
}

}  // namespace ondamere::model
