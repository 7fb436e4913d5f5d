// SPDX-License-Identifier: MIT
#include "model/wave_diagrams.h"

#include <gtest/gtest.h>

#include "model_driver.h"

namespace ondamere::model {
namespace {

constexpr std::uint32_t rgb(std::uint32_t r, std::uint32_t g, std::uint32_t b) { return r | g << 8 | b << 16; }
constexpr std::uint32_t kDark = rgb(16, 0, 0);
constexpr std::uint32_t kLight = rgb(227, 217, 203);

std::uint32_t at(const DiagramPixels& p, int column, int y) {
  return p[std::size_t(y - kDiagramFirstRow) * kDiagramWidth + std::size_t(column)];
}

WaveField wavesOf(const ParameterSet& p) {
  WaveField w;
  prepareWaves(p, w);
  return w;
}

TEST(WaveDiagrams, TheCentreColumnOfCircularAndThreeLobedShapes) {
  for (int shape : {0, 1}) {
    ParameterSet p = testing::rippleSetting();
    p[wave1Shape] = shape;
    const WaveField w = wavesOf(p);
    DiagramPixels pixels{};
    drawWaveDiagram(w.wave1, w.shape1, pixels);
    for (int y = 25; y <= 45; ++y) EXPECT_EQ(at(pixels, 53, y), kDark) << "shape " << shape << " y " << y;
    EXPECT_EQ(at(pixels, 53, 20), rgb(147, 135, 126)) << "shape " << shape;
    for (int y = -4; y <= 17; ++y) EXPECT_EQ(at(pixels, 53, y), kLight) << "shape " << shape << " y " << y;
  }
}

TEST(WaveDiagrams, LevelsAndColours) {
  EXPECT_EQ(diagramColour(0), kDark);
  EXPECT_EQ(diagramColour(255), kLight);
  EXPECT_EQ(diagramLevel(20, 0.5), 159);
  EXPECT_EQ(diagramLevel(17, 0.5), 255) << "the third rule reaches 255";
  EXPECT_EQ(diagramLevel(25, 0.5), 0);
  // With unit amplitude the curve stays within 0.05 .. 0.95: the top rows are never dark.
  for (int y = -4; y <= 2; ++y) EXPECT_GT(diagramLevel(y, 0.05), 0) << y;
  for (int y = -4; y <= 39; ++y) EXPECT_EQ(diagramLevel(y, 0.95), 255) << y;
}

TEST(WaveDiagrams, OnlyTheShapingValuesChangeTheDiagram) {
  const ParameterSet base = testing::rippleSetting();
  const DiagramKey before = diagramKey(wavesOf(base).wave1, base[wave1Shape]);
  struct Step {
    ParamIndex index;
    bool redraws;
  } steps[] = {{wave1Intensity, false}, {wave1Visibility, false}, {wave1Rotate, false}, {wave1PlacementH, false},
               {wave1PlacementV, false}, {wave1Spirality, false}, {wave1Frequency, true},  {wave1Decay, true},
               {wave1Sweep, true},       {wave1Expand, true},     {wave1Shape, true}};
  for (const Step& s : steps) {
    ParameterSet p = base;
    p[s.index] = p[s.index] == 0 ? 1 : p[s.index] - 1;
    const WaveField w = wavesOf(p);
    EXPECT_EQ(diagramKey(w.wave1, w.shape1) != before, s.redraws) << "parameter " << s.index;
  }
}

// The sweeps 28 and 29 truncate alike when multiplied by 100; their diagrams still differ.
TEST(WaveDiagrams, NeighbouringSweepsThatTruncateAlikeStillRedraw) {
  ParameterSet p = testing::rippleSetting();
  p[wave1Sweep] = 28;
  const WaveField a = wavesOf(p);
  p[wave1Sweep] = 29;
  const WaveField b = wavesOf(p);
  ASSERT_EQ(static_cast<int>(a.wave1.sweep * 100), static_cast<int>(b.wave1.sweep * 100));
  EXPECT_NE(diagramKey(a.wave1, 0), diagramKey(b.wave1, 0));
}

TEST(WaveDiagrams, DiagramCopyOverridesPlacementAndShiftsTheLobedShapes) {
  WaveRecord live;
  live.amplitude = 0.3;
  live.rotSin = 0.5;
  live.rotCos = 0.8;
  live.centreX = 0.1;
  live.centreY = 0.9;
  live.frequency = 7.0;
  const struct {
    int shape;
    double centreY;
  } cases[] = {{0, 0.5}, {1, 0.5}, {2, 0.4}, {3, 0.4}, {12, 0.3}};
  for (const auto& c : cases) {
    const WaveRecord copy = diagramCopy(live, c.shape);
    EXPECT_EQ(copy.amplitude, 1.0);
    EXPECT_EQ(copy.rotSin, 0.0);
    EXPECT_EQ(copy.rotCos, 1.0);
    EXPECT_EQ(copy.centreX, 0.5);
    EXPECT_EQ(copy.centreY, c.centreY) << "shape " << c.shape;
    EXPECT_EQ(copy.frequency, 7.0);
  }
}

TEST(WaveDiagrams, ShapeIcons) {
  IconStripPixels strip{};
  drawShapeIcons(strip);
  const std::uint32_t corner[] = {141, 246, 17, 187};
  for (int s = 0; s < kIconCount; ++s) {
    auto pixel = [&](int x, int y) { return strip[std::size_t(y) * kIconSize * kIconCount + std::size_t(kIconSize * s + x)]; };
    EXPECT_EQ(pixel(13, 13), rgb(127, 127, 0)) << "shape " << s;
    EXPECT_EQ(pixel(0, 0), rgb(corner[s], corner[s], 0)) << "shape " << s;
  }
}

}  // namespace
}  // namespace ondamere::model
