// SPDX-License-Identifier: MIT
#pragma once
// The wave field: two wave records derived from a setting, and the combined elevation of the
// water surface under the perspective tilt, with the slope scales the shading needs.
//
// Every field of WaveRecord and WaveSample is a 64-bit double; the arithmetic follows the
// model's formulas operation by operation (no contraction, our own pow, atan2, sin, cos of
// model/math), so results are identical on every platform and CPU.
#include <cstdint>

#include "presets/parameter_set.h"

namespace ondamere::model {

struct WaveRecord {
  double amplitude = 0.0;
  double frequency = 0.0;
  double decay = 0.0;
  double sweep = 0.0;
  double rotSin = 0.0;
  double rotCos = 1.0;
  double expander = 0.0;
  double spiral = 0.0;
  double centreX = 0.0;
  double centreY = 0.0;
};

struct WaveSample {
  double elevation = 0.0;
  double stretch = 1.0;
  double envelope = 0.0;
};

// Both waves and the perspective of one pass. Written by prepareWaves (and the pass
// preparation), read-only while the pass evaluates.
struct WaveField {
  WaveRecord wave1;
  WaveRecord wave2;
  std::int32_t shape1 = 0;
  std::int32_t shape2 = 0;
  double viewTilt = 0.0;
  double maxSide = 1.0;
};

// One evaluation of the combined surface.
struct HeightSample {
  double height;  // sum of both elevations, unscaled
  double scaleH;  // scale for differences along a row
  double scaleV;  // scale for differences along a column
  WaveSample s1;
  WaveSample s2;
};

// Fills both records and the shapes from the setting.
void prepareWaves(const ParameterSet& params, WaveField& field);

WaveSample evaluateWave(double v, double u, const WaveRecord& rec, std::int32_t shape);

HeightSample combinedHeight(const WaveField& field, double v, double u);

}  // namespace ondamere::model
