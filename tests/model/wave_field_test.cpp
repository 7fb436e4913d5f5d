// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>

#include "model/wave_field.h"
#include "model_driver.h"

namespace ondamere::model {
namespace {

TEST(WaveField, FourLobedShapeUsesWholeFrequencies) {
  struct Case { int shape; double frequency; } cases[] = {{0, 12.4}, {1, 12.4}, {2, 11.0}, {3, 12.4}};
  for (const Case& c : cases) {
    ParameterSet p{};
    p[wave1Frequency] = 37;
    p[wave1Shape] = c.shape;
    WaveField w;
    prepareWaves(p, w);
    EXPECT_DOUBLE_EQ(w.wave1.frequency, c.frequency) << "shape " << c.shape;
  }
}

TEST(WaveField, RecordsFromSetting) {
  ParameterSet p{};
  p[wave1Frequency] = 37;
  p[wave1Shape] = 2;
  p[wave2Frequency] = 37;
  p[wave1Rotate] = 50;
  p[wave2Rotate] = 100;
  p[wave1Intensity] = 40;
  p[wave1Visibility] = 0;
  p[wave2Intensity] = 40;
  p[wave2Visibility] = 3;
  p[wave1Decay] = 5;
  p[wave1PlacementH] = 150;
  p[wave1PlacementV] = 50;
  WaveField w;
  prepareWaves(p, w);
  EXPECT_EQ(w.wave1.frequency, 11.0);
  EXPECT_DOUBLE_EQ(w.wave2.frequency, 12.4);
  EXPECT_EQ(w.wave1.rotSin, 0.0);
  EXPECT_EQ(w.wave1.rotCos, 1.0);
  EXPECT_NEAR(w.wave2.rotSin, 1.0, 1e-15);
  EXPECT_EQ(w.wave1.amplitude, 0.0) << "visibility 0 hides the wave";
  EXPECT_EQ(w.wave2.amplitude, 40 * 0.01) << "visibility 3 keeps it";
  EXPECT_EQ(w.wave1.decay, 30 * 0.06666666666666667);
  EXPECT_EQ(w.wave1.centreX, 0.75);
  EXPECT_EQ(w.wave1.centreY, 0.25);
  EXPECT_EQ(w.wave1.spiral, 0.0);
}

TEST(WaveField, WeakOrHiddenWaveContributesNothing) {
  WaveRecord rec;
  rec.amplitude = 0.0049;
  rec.frequency = 10;
  const WaveSample s = evaluateWave(0.3, 0.4, rec, 0);
  EXPECT_EQ(s.elevation, 0.0);
  EXPECT_EQ(s.stretch, 1.0);
  EXPECT_EQ(s.envelope, 0.0);
  rec.amplitude = std::nan("");
  EXPECT_EQ(evaluateWave(0.3, 0.4, rec, 0).stretch, 1.0);

  WaveField flat;
  const HeightSample h = combinedHeight(flat, 0.2, 0.7);
  EXPECT_EQ(h.height, 0.0);
  EXPECT_EQ(h.scaleH, 1.0 / 2 * 1.0 * 0.016666666666666666) << "G is 2 on a flat surface";
}

TEST(WaveField, WaveVanishesAtItsCentre) {
  WaveRecord rec;
  rec.amplitude = 1.0;
  rec.frequency = 10;
  rec.decay = 2;
  rec.centreX = 0.4;  // centre at u = 0.3
  rec.centreY = 0.35; // centre at v = 0.2
  for (int shape : {0, 1, 2, 3, 7}) {
    const WaveSample s = evaluateWave(0.2, 0.3, rec, shape);
    EXPECT_EQ(s.envelope, 0.0) << shape;
    EXPECT_EQ(s.elevation, 0.0) << shape;
  }
  EXPECT_GT(evaluateWave(0.25, 0.3, rec, 0).envelope, 0.0);
}

TEST(WaveField, ShapesOutsideOneToThreeAreCircular) {
  WaveRecord rec;
  rec.amplitude = 0.8;
  rec.frequency = 9;
  rec.decay = 3;
  rec.sweep = 0.2;
  rec.centreX = 0.3;
  rec.centreY = 0.3;
  for (double v : {0.0, 0.13, 0.61})
    for (double u : {0.05, 0.47, 0.9}) {
      const WaveSample c = evaluateWave(v, u, rec, 0);
      for (int shape : {4, 7, 63}) {
        const WaveSample o = evaluateWave(v, u, rec, shape);
        EXPECT_EQ(o.elevation, c.elevation);
        EXPECT_EQ(o.envelope, c.envelope);
      }
      EXPECT_NE(evaluateWave(v, u, rec, 1).elevation, c.elevation);
    }
}

TEST(WaveField, PerspectiveIsIdentityWithoutTilt) {
  ParameterSet p = testing::rippleSetting();
  WaveField w;
  prepareWaves(p, w);
  w.maxSide = 200;
  const HeightSample h = combinedHeight(w, 0.3, 0.6);
  const WaveSample s1 = evaluateWave(0.3, 0.6, w.wave1, w.shape1);
  const WaveSample s2 = evaluateWave(0.3, 0.6, w.wave2, w.shape2);
  EXPECT_EQ(h.height, s2.elevation + s1.elevation);
  const double g = s2.stretch + s1.stretch;
  EXPECT_EQ(h.scaleH, 1.0 / g * 200 * 0.016666666666666666);
  EXPECT_EQ(h.scaleV, 1.0 * 1.0 / g * 200 * 0.016666666666666666);
}

TEST(WaveField, FullTiltNarrowsTheTopRowTenfold) {
  WaveField w;
  w.viewTilt = 1.0;
  w.maxSide = 1;
  const HeightSample top = combinedHeight(w, 0.0, 0.0);
  // Flat surface: scaleH = E / 2 / 60 with E = 0.1 on the top row.
  EXPECT_NEAR(top.scaleH * 2 * 60, 0.1, 1e-15);
  const HeightSample bottom = combinedHeight(w, 0.999, 0.0);
  EXPECT_NEAR(bottom.scaleH * 2 * 60, 1.9, 1e-2);
}

// The row above an 18-pixel image lies exactly on the horizon at full tilt: the divisor there
// must not be zero.
TEST(WaveField, HorizonRowStaysFinite) {
  WaveField w;
  ParameterSet p = testing::rippleSetting();
  prepareWaves(p, w);
  w.viewTilt = 100 * 0.01;
  w.maxSide = 18;
  for (double v : {-1.0 / 18, -2.0 / 36}) {
    for (double u : {0.0, 0.5, 0.75}) {
      const HeightSample h = combinedHeight(w, v, u);
      EXPECT_TRUE(std::isfinite(h.height * h.scaleV)) << v << " " << u;
      EXPECT_TRUE(std::isfinite(h.height * h.scaleH)) << v << " " << u;
    }
  }
}

TEST(WaveField, SpiralityHasNoEffect) {
  ParameterSet a = testing::rippleSetting();
  ParameterSet b = a;
  b[wave1Spirality] = 9;
  b[wave2Spirality] = 15;
  b[wave1Shape] = 2;
  a[wave1Shape] = 2;
  WaveField wa, wb;
  prepareWaves(a, wa);
  prepareWaves(b, wb);
  for (double v : {0.1, 0.5, 0.8}) {
    EXPECT_EQ(combinedHeight(wa, v, 0.3).height, combinedHeight(wb, v, 0.3).height);
  }
}

}  // namespace
}  // namespace ondamere::model
