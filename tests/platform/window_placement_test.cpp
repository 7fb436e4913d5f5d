// SPDX-License-Identifier: MIT
// Scale and place of a real window over a table of screens: the whole window, frame included,
// lies in the work area, at the largest scale that fits up to the one asked for.
#include <gtest/gtest.h>

#include "platform/portable/window_placement.h"

namespace ondamere::platform {
namespace {

constexpr Size kDialog{776, 546};
constexpr FrameExtents kFrame{4, 30, 4, 4};

struct Case {
  Rect workArea;
  double dpi;
  std::int32_t requested;
  std::int32_t scale;
};

TEST(WindowPlacement, TheWindowFitsTheWorkAreaAtTheLargestScaleThatFits) {
  const Case cases[] = {
      {{0, 0, 1280, 900}, 96, 2, 1},       // --scale 2 cannot fit: reduced
      {{0, 0, 1920, 1200}, 192, 0, 2},     // a high-density screen: by its density
      {{0, 0, 1920, 1200}, 96, 0, 1},
      {{0, 0, 1920, 1200}, 0, 0, 1},       // density unknown
      {{0, 0, 3840, 2160}, 288, 0, 3},
      {{0, 0, 3840, 2160}, 96, 8, 3},      // asked for more than fits
      {{0, 0, 3840, 2160}, 96, 2, 2},      // asked for less than the density gives
      {{0, 0, 3840, 2160}, 960, 0, 3},     // ten times the density: what fits
      {{0, 0, 1600, 1200}, 96, 2, 2},      // just fits: 1552 + 8 wide, 1092 + 34 high
      {{0, 0, 1559, 1200}, 96, 2, 1},      // one pixel short
      {{0, 32, 1920, 1200}, 192, 0, 2},    // a panel at the top
      {{0, 0, 1920, 1125}, 192, 0, 1},     // a panel that leaves too little height
      {{1920, 0, 3840, 1200}, 192, 0, 2},  // the second of two screens
      {{0, 0, 800, 600}, 96, 0, 1},        // too small even at 1: the corner stays on screen
      {{0, 0, 640, 480}, 96, 3, 1},
  };
  for (const Case& c : cases) {
    const WindowPlacement p = placeWindow(kDialog, c.workArea, kFrame, c.dpi, c.requested);
    SCOPED_TRACE(testing::Message() << c.workArea.width() << " x " << c.workArea.height() << " at (" << c.workArea.left
                                    << ", " << c.workArea.top << "), " << c.dpi << " dpi, scale " << c.requested);
    EXPECT_EQ(p.scale, c.scale);
    const Rect outer{p.client.x - kFrame.left, p.client.y - kFrame.top,
                     p.client.x + kDialog.width * p.scale + kFrame.right,
                     p.client.y + kDialog.height * p.scale + kFrame.bottom};
    EXPECT_GE(outer.left, c.workArea.left);
    EXPECT_GE(outer.top, c.workArea.top);
    if (outer.width() <= c.workArea.width()) {
      EXPECT_LE(outer.right, c.workArea.right);
      EXPECT_LE(std::abs((outer.left - c.workArea.left) - (c.workArea.right - outer.right)), 1);  // centred
    } else {
      EXPECT_EQ(outer.left, c.workArea.left);
    }
    if (outer.height() <= c.workArea.height()) EXPECT_LE(outer.bottom, c.workArea.bottom);
    else EXPECT_EQ(outer.top, c.workArea.top);
  }
}

}  // namespace
}  // namespace ondamere::platform
