// SPDX-License-Identifier: MIT
#include "model/wave_diagrams.h"

#include <algorithm>

namespace ondamere::model {
namespace {

constexpr double kDiagramStep = 0.009433962264150943;  // 1 / 106
constexpr double kIconStep = 0.038461538461538464;     // 1 / 26

std::uint32_t packed(std::int32_t red, std::int32_t green, std::int32_t blue) {
  return std::uint32_t(red) | (std::uint32_t(green) << 8) | (std::uint32_t(blue) << 16);
}

}  // namespace

DiagramKey diagramKey(const WaveRecord& live, std::int32_t shape) {
  return {live.frequency, live.decay, live.sweep, shape, live.expander, live.spiral};
}

WaveRecord diagramCopy(const WaveRecord& live, std::int32_t shape) {
  WaveRecord copy = live;
  copy.amplitude = 1.0;
  copy.rotSin = 0.0;
  copy.rotCos = 1.0;
  copy.centreX = 0.5;
  copy.centreY = 0.5;
  if (shape == 2 || shape == 3) copy.centreY = 0.4;
  if (shape == 12) copy.centreY = 0.3;
  return copy;
}

std::int32_t diagramLevel(std::int32_t y, double curve) {
  if (!(y * 0.02 < curve)) return 0;
  if ((y + 8) * 0.02 < curve) return 255;
  const double level = (curve * 50 - y) * 31.875;
  return level > 0.0 ? static_cast<std::int32_t>(std::min(level, 255.0)) : 0;  // limited before converting
}

std::uint32_t diagramColour(std::int32_t level) {
  return packed((211 * level + 4080) / 255, 217 * level / 255, 203 * level / 255);
}

// The elevation does not depend on the row, so each column's curve is evaluated once.
void drawWaveDiagram(const WaveRecord& live, std::int32_t shape, DiagramPixels& out) {
  const WaveRecord copy = diagramCopy(live, shape);
  for (std::int32_t j = 0; j < kDiagramWidth; ++j) {
    const double across = j * kDiagramStep;
    const double b = across * 1.6 - 0.3;
    const double curve = 0.5 - evaluateWave(0.5, b, copy, shape).elevation * 0.45;
    for (std::int32_t row = 0; row < kDiagramHeight; ++row)
      out[std::size_t(row) * kDiagramWidth + j] = diagramColour(diagramLevel(row + kDiagramFirstRow, curve));
  }
}

void drawShapeIcons(IconStripPixels& out) {
  WaveRecord icon;
  icon.amplitude = 1.0;
  icon.frequency = 5.0;
  icon.centreX = 0.5;
  icon.centreY = 0.5;
  constexpr std::int32_t stripWidth = kIconSize * kIconCount;
  for (std::int32_t s = 0; s < kIconCount; ++s)
    for (std::int32_t r = 0; r < kIconSize; ++r)
      for (std::int32_t c = 0; c < kIconSize; ++c) {
        const double v = r * kIconStep;
        const double h = std::clamp(evaluateWave(v, c * kIconStep, icon, s).elevation, -1.0, 1.0);
        const std::int32_t g = static_cast<std::int32_t>((h + 1) * 127) & 0xFF;
        out[std::size_t(r) * stripWidth + std::size_t(kIconSize * s + c)] = packed(g, g, 0);
      }
}

}  // namespace ondamere::model
