// SPDX-License-Identifier: MIT
#include "presets/random_settings.h"

namespace ondamere {
namespace {

struct WaveParams {
  ParamIndex visibility, shape, placementV, placementH, frequency, intensity, decay, sweep, rotate, spirality,
      expand;
  std::int32_t lowestIntensityAndDecay;  // Wave-II from 20, not 10
};
constexpr WaveParams kWave1{wave1Visibility, wave1Shape, wave1PlacementV, wave1PlacementH, wave1Frequency,
                            wave1Intensity,  wave1Decay, wave1Sweep,      wave1Rotate,     wave1Spirality,
                            wave1Expand,     10};
constexpr WaveParams kWave2{wave2Visibility, wave2Shape, wave2PlacementV, wave2PlacementH, wave2Frequency,
                            wave2Intensity,  wave2Decay, wave2Sweep,      wave2Rotate,     wave2Spirality,
                            wave2Expand,     20};

// 0 (about 59 percent), 2, 4, 6, 8, or 10 for a draw of exactly 50: above the selector's maximum
// of 9, harmless, and limited when the setting is loaded again.
std::int32_t drawSpirality(const RandomDraw& draw) { return 2 * (randCapped(draw, 0, 100, 50, 0) / 10); }

// A placement around the middle (99) of the 198-pixel slider: 20 to 130, or 80 to 120.
std::int32_t drawPlacement(const RandomDraw& draw) {
  const std::int32_t middle = randInt(draw, 80, 120);
  return randCapped(draw, 20, 180, 130, middle);
}

void drawWave(const WaveParams& w, ControlFields& f, const RandomDraw& draw) {
  if (f.field(w.visibility, ControlField::value) == 0) return;
  f.setField(w.shape, ControlField::value, randCapped(draw, 0, 6, 3, 0));
  f.setField(w.placementV, ControlField::y, drawPlacement(draw));
  f.setField(w.placementH, ControlField::x, drawPlacement(draw));
  f.setField(w.frequency, ControlField::x, randInt(draw, 10, 90));
  f.setField(w.intensity, ControlField::x, randInt(draw, w.lowestIntensityAndDecay, 90));
  f.setField(w.decay, ControlField::x, randInt(draw, w.lowestIntensityAndDecay, 90));
  f.setField(w.sweep, ControlField::x, randInt(draw, 0, 90));
  f.setField(w.rotate, ControlField::x, randInt(draw, 0, 100));
  f.setField(w.spirality, ControlField::value, drawSpirality(draw));
  f.setField(w.expand, ControlField::x, randCapped(draw, 20, 200, 80, 50));
}

void drawLight(ControlFields& f, const RandomDraw& draw) {
  f.setField(lighting, ControlField::x, randInt(draw, 0, 50));
  f.setField(lighting, ControlField::y, randInt(draw, 0, 50));
  f.setField(brightness, ControlField::x, randInt(draw, 80, 100));
  f.setField(brightness, ControlField::x2, randCapped(draw, 5, 50, 25, 15));
  f.setField(shadowContrast, ControlField::x, randCapped(draw, 25, 150, 75, 50));
}

void drawShape(const WaveParams& w, ControlFields& f, const RandomDraw& draw) {
  f.setField(w.shape, ControlField::value, randInt(draw, 0, 3));
  f.setField(w.spirality, ControlField::value, drawSpirality(draw));
}

}  // namespace

std::int32_t scaleDraw(std::int32_t raw, std::int32_t a, std::int32_t b) {
  // The factor and the rounding constant are doubles; the arithmetic is extended.
  long double r = static_cast<long double>(raw) * static_cast<long double>(3.051850947599719e-05);
  if (r > 1.0L) r = 1.0L;
  if (r < 0.0L) r = 0.0L;  // a raw value below 0 never comes from the source
  const long double offset = static_cast<long double>(b - a) * r + static_cast<long double>(0.4999);
  return a + static_cast<std::int32_t>(offset);  // |b - a| is small: the conversion is in range
}

std::int32_t randInt(const RandomDraw& draw, std::int32_t a, std::int32_t b) { return scaleDraw(draw(), a, b); }

std::int32_t randCapped(const RandomDraw& draw, std::int32_t a, std::int32_t b, std::int32_t cap,
                        std::int32_t replacement) {
  const std::int32_t v = randInt(draw, a, b);
  return v <= cap ? v : replacement;
}

bool drawRandomCommand(std::int32_t command, ControlFields& fields, const RandomDraw& draw) {
  switch (command) {
    case randomCommand::allSettings:
      drawWave(kWave1, fields, draw);
      drawWave(kWave2, fields, draw);
      fields.setField(viewAngle, ControlField::y, randInt(draw, 40, 90));
      fields.setField(refraction, ControlField::x, randCapped(draw, 25, 150, 75, 50));
      drawLight(fields, draw);
      return true;
    case randomCommand::waveVariations:
      drawWave(kWave1, fields, draw);
      drawWave(kWave2, fields, draw);
      return true;
    case randomCommand::lightVariations:
      drawLight(fields, draw);
      return true;
    case randomCommand::wave1Shape:
      drawShape(kWave1, fields, draw);
      return true;
    case randomCommand::wave2Shape:
      drawShape(kWave2, fields, draw);
      return true;
    default:
      return false;
  }
}

}  // namespace ondamere
