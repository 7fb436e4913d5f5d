// SPDX-License-Identifier: MIT
// The skin as the dialogs need it: every image at its size, white only where transparent, and the
// hand cursor with its hot spot.
#include <gtest/gtest.h>

#include "platform/graphics.h"
#include "platform/module.h"
#include "platform/portable/cursor_types.h"
#include "platform/portable/graphics_types.h"
#include "platform/resources.h"
#include "platform/window.h"

namespace ondamere::platform {
namespace {

struct Expected {
  std::uint16_t id;
  std::int32_t width, height;
};

TEST(Skin, EveryBitmapHasItsSize) {
  const Expected table[] = {{117, 57, 82},  {121, 9, 9},   {128, 52, 13},  {131, 12, 5},  {200, 25, 17},
                            {201, 25, 17},  {202, 37, 37}, {235, 38, 37},  {211, 25, 25}, {212, 19, 19},
                            {215, 24, 24},  {216, 130, 13}, {217, 64, 16}, {203, 58, 20}, {204, 56, 20},
                            {205, 47, 20}};
  for (const Expected& e : table) {
    Image* image = loadBitmap(thisModule(), e.id);
    ASSERT_NE(image, nullptr) << e.id;
    EXPECT_EQ(imageSize(image), (Size{e.width, e.height})) << e.id;
    deleteImage(image);
  }
  EXPECT_EQ(loadBitmap(thisModule(), 999), nullptr);
}

TEST(Skin, PaperIsWarmAndOpaqueAndButtonsHaveTransparentCorners) {
  Image* paper = loadBitmap(thisModule(), 117);
  ASSERT_NE(paper, nullptr);
  long r = 0, g = 0, b = 0;
  for (Color c : paper->pixels) {
    ASSERT_NE(c, rgb(255, 255, 255));
    r += redOf(c), g += greenOf(c), b += blueOf(c);
  }
  const long n = long(paper->pixels.size());
  EXPECT_NEAR(r / n, 227, 3);
  EXPECT_NEAR(g / n, 217, 3);
  EXPECT_NEAR(b / n, 203, 3);
  deleteImage(paper);
  for (std::uint16_t id : {202, 235, 215, 211, 212, 203}) {
    Image* image = loadBitmap(thisModule(), id);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->at(0, 0), rgb(255, 255, 255)) << id;
    EXPECT_NE(image->at(image->width / 2, image->height / 2), rgb(255, 255, 255)) << id;
    deleteImage(image);
  }
}

TEST(Skin, HandCursorIs32By32WithItsHotSpotOnTheFingerTip) {
  Cursor* hand = loadCursor(thisModule(), 120);
  ASSERT_NE(hand, nullptr);
  EXPECT_EQ(hand->width, 32);
  EXPECT_EQ(hand->height, 32);
  EXPECT_EQ(hand->hotSpot, (Point{13, 10}));
  EXPECT_GT(hand->argb[std::size_t(11) * 32 + 13] >> 24, 0u);  // the finger is there, just below the spot
  EXPECT_EQ(hand->argb[0] >> 24, 0u);
  EXPECT_EQ(loadCursor(thisModule(), 120), hand);  // loaded once
}

}  // namespace
}  // namespace ondamere::platform
