// SPDX-License-Identifier: MIT
#pragma once
// The dialog's two pictures drawn from the wave field: the waveform diagram of each wave (a cross
// section of its profile, dark under a light background) and the four waveshape icons.
//
// Pure arithmetic into colour arrays (red in the low byte, then green, then blue); the dialog side
// copies them to the screen. A diagram depends only on the values in DiagramKey: intensity,
// visibility, rotation and placement are overridden by the diagram copy of the record.
#include <array>
#include <cstdint>

#include "model/wave_field.h"

namespace ondamere::model {

inline constexpr std::int32_t kDiagramWidth = 106;
inline constexpr std::int32_t kDiagramHeight = 50;
inline constexpr std::int32_t kDiagramFirstRow = -4;  // diagram row y lies at screen row 260 + y
inline constexpr std::int32_t kIconSize = 26;
inline constexpr std::int32_t kIconCount = 4;  // shape values 0 to 3, side by side

using DiagramPixels = std::array<std::uint32_t, std::size_t(kDiagramWidth) * kDiagramHeight>;
using IconStripPixels = std::array<std::uint32_t, std::size_t(kIconSize) * kIconCount * kIconSize>;

// The values a diagram is drawn from, compared as they are (a hash of them would miss changes).
struct DiagramKey {
  double frequency = 0.0;
  double decay = 0.0;
  double sweep = 0.0;
  std::int32_t shape = 0;
  double expander = 0.0;
  double spiral = 0.0;
  friend bool operator==(const DiagramKey&, const DiagramKey&) = default;
};
DiagramKey diagramKey(const WaveRecord& live, std::int32_t shape);

// The live record with unit amplitude, no rotation, centred; shapes 2, 3 and 12 move the centre
// up so that the profile cuts below it.
WaveRecord diagramCopy(const WaveRecord& live, std::int32_t shape);

// Level 0 (dark) to 255 (light) of diagram row y (kDiagramFirstRow upwards) over a curve at L.
std::int32_t diagramLevel(std::int32_t y, double curve);
std::uint32_t diagramColour(std::int32_t level);

// The diagram of one live record, rows top to bottom.
void drawWaveDiagram(const WaveRecord& live, std::int32_t shape, DiagramPixels& out);

// The icons of shape values 0 to 3 in one strip of 104 x 26, icon s at columns 26 s to 26 s + 25.
void drawShapeIcons(IconStripPixels& out);

}  // namespace ondamere::model
