// SPDX-License-Identifier: MIT
// The settings of an animation's frames: the ends are the two settings, the steps between rounded
// to the nearest whole value field by field, choices switched half way; and the loop's order.
#include <gtest/gtest.h>

#include "animation/frame_settings.h"

namespace ondamere::cli {
namespace {

TEST(FrameSettings, EachParameterMovesEvenlyAndRoundsToTheNearestValue) {
  ParameterSet a{}, b{};
  a[wave1Sweep] = 0, b[wave1Sweep] = 100;
  a[wave2Sweep] = 0, b[wave2Sweep] = 1;          // a half rounds up
  a[wave1Intensity] = 1, b[wave1Intensity] = 0;  // ... going down too
  a[lighting] = 0 | 50 << 7, b[lighting] = 50 | 0 << 7;
  a[brightness] = 100 | 0 << 9, b[brightness] = 0 | 100 << 9;
  a[backgroundColor] = 0x00FF0010, b[backgroundColor] = 0x03000030;
  a[wave1Shape] = 0, b[wave1Shape] = 3;
  a[showEdges] = 2, b[showEdges] = 0;

  EXPECT_EQ(frameParameters(a, b, 0, 4), a);
  EXPECT_EQ(frameParameters(a, b, 3, 4), b);
  EXPECT_EQ(frameParameters(a, b, 0, 1), a);  // one frame: the first setting

  struct Step {
    int frame, frames;
    std::int32_t sweep1, sweep2, intensity, lighting, brightness, colour, shape, edges;
  };
  for (const Step& s : {
           Step{1, 4, 33, 0, 1, 17 | 33 << 7, 67 | 33 << 9, 0x00AA001B, 0, 2},
           Step{2, 4, 67, 1, 0, 33 | 17 << 7, 33 | 67 << 9, 0x03550025, 3, 0},  // past half way: the choices switch
           Step{1, 3, 50, 1, 1, 25 | 25 << 7, 50 | 50 << 9, 0x03800020, 3, 0},  // exactly half way
       }) {
    SCOPED_TRACE("frame " + std::to_string(s.frame) + " of " + std::to_string(s.frames));
    const ParameterSet p = frameParameters(a, b, s.frame, s.frames);
    EXPECT_EQ(p[wave1Sweep], s.sweep1);
    EXPECT_EQ(p[wave2Sweep], s.sweep2);
    EXPECT_EQ(p[wave1Intensity], s.intensity);
    EXPECT_EQ(p[lighting], s.lighting);
    EXPECT_EQ(p[brightness], s.brightness);
    EXPECT_EQ(p[backgroundColor], s.colour);
    EXPECT_EQ(p[wave1Shape], s.shape);
    EXPECT_EQ(p[showEdges], s.edges);
  }
}

TEST(FrameSettings, ALoopPlaysForwardThenBackWithoutRepeatingTheEnds) {
  EXPECT_EQ(frameOrder(4, false), (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(frameOrder(4, true), (std::vector<int>{0, 1, 2, 3, 2, 1}));
  EXPECT_EQ(frameOrder(2, true), (std::vector<int>{0, 1}));
  EXPECT_EQ(frameOrder(1, true), (std::vector<int>{0}));
}

}  // namespace
}  // namespace ondamere::cli
