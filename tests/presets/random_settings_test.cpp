// SPDX-License-Identifier: MIT
// The random setting generators against values worked out by hand from the draw formulas: a draw
// of raw r in a..b is a + truncate((b - a) * r / 32767 + 0.4999).
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <tuple>
#include <vector>

#include "presets/random_settings.h"
#include "presets/random_source.h"

namespace ondamere {
namespace {

using F = ControlField;
using Write = std::tuple<ParamIndex, ControlField, std::int32_t>;

// The dialog's controls as a list of the writes they received; visibilities are read from `shown`.
struct FakeControls : ControlFields {
  std::map<ParamIndex, std::int32_t> shown{{wave1Visibility, 2}, {wave2Visibility, 2}};
  std::vector<Write> writes;
  std::int32_t field(ParamIndex p, ControlField f) override {
    EXPECT_EQ(f, F::value);
    return shown[p];
  }
  void setField(ParamIndex p, ControlField f, std::int32_t v) override { writes.emplace_back(p, f, v); }
};

// Raw values in order; running out is a fault of the generator.
struct Script {
  std::deque<std::int32_t> raws;
  RandomDraw draw() {
    return [this] {
      EXPECT_FALSE(raws.empty()) << "more draws than expected";
      if (raws.empty()) return 0;
      const std::int32_t r = raws.front();
      raws.pop_front();
      return r;
    };
  }
};

TEST(RandomSource, SeededLikeTheClassicGenerator) {
  seedRandom(1);
  const std::vector<std::int32_t> expected{41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
  std::vector<std::int32_t> drawn;
  for (std::size_t i = 0; i < expected.size(); ++i) drawn.push_back(drawRandom());
  EXPECT_EQ(drawn, expected);
  seedRandom(0);  // state 2531011 after one step: bits 16 to 30 are 38
  EXPECT_EQ(drawRandom(), 38);
  seedRandom(0xFFFFFFFF);  // 0xFFFFFFFF * 214013 + 2531011 = 2316998 (mod 2^32): 35
  EXPECT_EQ(drawRandom(), 35);
}

TEST(RandomSource, DrawsStayWithin15Bits) {
  seedRandom(12345);
  for (int i = 0; i < 100000; ++i) {
    const std::int32_t r = drawRandom();
    ASSERT_GE(r, 0);
    ASSERT_LE(r, kRandomMax);
  }
}

TEST(RandomDraws, EndsAndBoundaries) {
  struct Case {
    std::int32_t raw, a, b, expected;
  };
  const Case cases[] = {
      {0, 0, 50, 0},     {327, 0, 50, 0},     {328, 0, 50, 1},       {32439, 0, 50, 49}, {32440, 0, 50, 50},
      {32767, 0, 50, 50}, {163, 0, 100, 0},   {164, 0, 100, 1},      {32603, 0, 100, 99}, {32604, 0, 100, 100},
      {16384, 0, 6, 3},  {0, 7, 7, 7},        {32767, 7, 7, 7},      {16383, 80, 120, 100}, {8192, 20, 180, 60},
  };
  for (const Case& c : cases) EXPECT_EQ(scaleDraw(c.raw, c.a, c.b), c.expected) << c.raw << " in " << c.a << ".." << c.b;
}

TEST(RandomDraws, CappedDrawsTakeTheReplacementAboveTheCap) {
  Script s{{32767, 16384, 0}};
  EXPECT_EQ(randCapped(s.draw(), 20, 200, 80, 50), 50);   // 200 > 80
  EXPECT_EQ(randCapped(s.draw(), 0, 100, 50, 0), 50);     // exactly the cap
  EXPECT_EQ(randCapped(s.draw(), 5, 50, 25, 15), 5);
}

// The 31 draws of "Random Settings Generator" with both waves shown.
const std::vector<std::int32_t> kAllSettingsRaws{
    // Wave-I: shape, placement V (middle, draw), placement H (middle, draw), frequency,
    // intensity, decay, sweep, rotate, spirality, expand
    32767, 16383, 32767, 0, 8192, 32767, 0, 16383, 32767, 163, 16384, 32767,
    // Wave-II
    16384, 32767, 0, 0, 24576, 0, 0, 32767, 0, 164, 32767, 0,
    // view angle, refraction; light: pad x, pad y, brightness knobs, shadow contrast
    32767, 16383, 327, 328, 32767, 0, 32767};

const std::vector<Write> kWave1Writes{
    {wave1Shape, F::value, 0},        // 6 is above the cap 3
    {wave1PlacementV, F::y, 100},     // 180 is above 130: the middle draw 100
    {wave1PlacementH, F::x, 60},
    {wave1Frequency, F::x, 90},       {wave1Intensity, F::x, 10}, {wave1Decay, F::x, 50},
    {wave1Sweep, F::x, 90},           {wave1Rotate, F::x, 0},
    {wave1Spirality, F::value, 10},   // a draw of exactly 50
    {wave1Expand, F::x, 50},          // 200 is above 80
};
const std::vector<Write> kWave2Writes{
    {wave2Shape, F::value, 3},        {wave2PlacementV, F::y, 20},
    {wave2PlacementH, F::x, 80},      // 140 is above 130: the middle draw 80
    {wave2Frequency, F::x, 10},       {wave2Intensity, F::x, 20}, {wave2Decay, F::x, 90},  // Wave-II from 20
    {wave2Sweep, F::x, 0},            {wave2Rotate, F::x, 1},
    {wave2Spirality, F::value, 0},    {wave2Expand, F::x, 20},
};
const std::vector<Write> kRestWrites{
    {viewAngle, F::y, 90},       {refraction, F::x, 50},  // 87 is above 75
    {lighting, F::x, 0},         {lighting, F::y, 1},     {brightness, F::x, 100},
    {brightness, F::x2, 5},      {shadowContrast, F::x, 50},
};

std::vector<Write> joined(std::initializer_list<const std::vector<Write>*> parts) {
  std::vector<Write> all;
  for (const auto* p : parts) all.insert(all.end(), p->begin(), p->end());
  return all;
}

TEST(RandomGenerators, AllSettingsInTheTablesOrder) {
  FakeControls controls;
  Script s{{kAllSettingsRaws.begin(), kAllSettingsRaws.end()}};
  EXPECT_TRUE(drawRandomCommand(randomCommand::allSettings, controls, s.draw()));
  EXPECT_EQ(controls.writes, joined({&kWave1Writes, &kWave2Writes, &kRestWrites}));
  EXPECT_TRUE(s.raws.empty());
}

TEST(RandomGenerators, HiddenWavesAreLeftAloneByTheButtons) {
  FakeControls controls;
  controls.shown[wave1Visibility] = 0;  // only Wave-II shown: its draws come first
  Script s{{kAllSettingsRaws.begin() + 12, kAllSettingsRaws.end()}};
  drawRandomCommand(randomCommand::allSettings, controls, s.draw());
  EXPECT_EQ(controls.writes, joined({&kWave2Writes, &kRestWrites}));

  FakeControls none;
  none.shown = {{wave1Visibility, 0}, {wave2Visibility, 0}};
  Script nothing;
  EXPECT_TRUE(drawRandomCommand(randomCommand::waveVariations, none, nothing.draw()));
  EXPECT_TRUE(none.writes.empty());
}

TEST(RandomGenerators, WaveAndLightVariations) {
  FakeControls waves;
  Script s{{kAllSettingsRaws.begin(), kAllSettingsRaws.begin() + 24}};
  drawRandomCommand(randomCommand::waveVariations, waves, s.draw());
  EXPECT_EQ(waves.writes, joined({&kWave1Writes, &kWave2Writes}));

  FakeControls light;
  Script l{{327, 328, 32767, 0, 32767}};
  drawRandomCommand(randomCommand::lightVariations, light, l.draw());
  EXPECT_EQ(light.writes, std::vector<Write>(kRestWrites.begin() + 2, kRestWrites.end()));
}

TEST(RandomGenerators, ARightClickRedrawsShapeAndSpiralityAlsoOfAHiddenWave) {
  FakeControls controls;
  controls.shown = {{wave1Visibility, 0}, {wave2Visibility, 0}};
  Script s{{32767, 16384, 16384, 32767}};
  drawRandomCommand(randomCommand::wave1Shape, controls, s.draw());
  drawRandomCommand(randomCommand::wave2Shape, controls, s.draw());
  EXPECT_EQ(controls.writes, (std::vector<Write>{{wave1Shape, F::value, 3},   // randInt(0, 3): no cap
                                                 {wave1Spirality, F::value, 10},
                                                 {wave2Shape, F::value, 1},   // 1.50005 + 0.4999 truncates to 1
                                                 {wave2Spirality, F::value, 0}}));
  EXPECT_FALSE(drawRandomCommand(2000, controls, s.draw()));
}

TEST(RandomGenerators, TheModuleSourceWithAFixedSeed) {
  // Seed 1 gives 41 and 18467: shape truncate(3 * 41 / 32767 + 0.4999) = 0, spirality draw 56
  // (above 50) gives 0.
  seedRandom(1);
  FakeControls controls;
  drawRandomCommand(randomCommand::wave2Shape, controls);
  EXPECT_EQ(controls.writes, (std::vector<Write>{{wave2Shape, F::value, 0}, {wave2Spirality, F::value, 0}}));
}

}  // namespace
}  // namespace ondamere
