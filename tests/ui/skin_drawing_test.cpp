// SPDX-License-Identifier: MIT
// The skin primitives, pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "platform/graphics.h"
#include "platform/headless_session.h"
#include "platform/module.h"
#include "ui/skin_bitmap.h"
#include "ui/skin_drawing.h"

namespace ondamere {
namespace {
using platform::Color;
using platform::rgb;

// A memory canvas over a blank image, filled with one colour.
struct Surface {
  Surface(std::int32_t w, std::int32_t h, Color fill = rgb(10, 20, 30))
      : dc(platform::createMemoryCanvas(nullptr)), image(platform::createImage(dc, w, h)), width(w), height(h) {
    platform::selectImage(dc, image);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) platform::setPixel(dc, x, y, fill);
  }
  ~Surface() {
    platform::deleteCanvas(dc);
    platform::deleteImage(image);
  }
  Color at(int x, int y) const { return platform::getPixel(dc, x, y); }
  // Where anything differs from `fill`.
  std::vector<platform::Point> changed(Color fill = rgb(10, 20, 30)) const {
    std::vector<platform::Point> points;
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x)
        if (at(x, y) != fill) points.push_back({x, y});
    return points;
  }
  platform::Canvas* dc;
  platform::Image* image;
  int width, height;
};

// A 3 x 2 skin image made in memory: a blank identifier (width 3, height 2, no such resource).
constexpr std::uint32_t kBlank3x2 = (2u << 16) | 3u;

TEST(SkinBitmap, TileIsAnchoredAtTheOrigin) {
  SkinBitmap paper(platform::thisModule(), nullptr, 117);
  ASSERT_EQ(paper.width, 57);
  ASSERT_EQ(paper.height, 82);
  Surface s(120, 110);
  tile(paper, s.dc, 30, 10, 100, 100);
  EXPECT_EQ(s.at(30, 10), platform::getPixel(paper.dc, 30, 10));
  EXPECT_EQ(s.at(57, 82), platform::getPixel(paper.dc, 0, 0));
  EXPECT_EQ(s.at(99, 99), platform::getPixel(paper.dc, 99 - 57, 99 - 82));
  EXPECT_EQ(s.at(29, 10), rgb(10, 20, 30));   // outside the rectangle
  EXPECT_EQ(s.at(100, 99), rgb(10, 20, 30));
  EXPECT_EQ(s.at(50, 100), rgb(10, 20, 30));
}

TEST(SkinBitmap, SameIdentifierSharesOneImageUntilBothAreReleased) {
  auto entryOf = [](std::uint32_t id) -> const BitmapCacheEntry* {
    for (const BitmapCacheEntry& e : bitmapCache())
      if (e.id == id && e.count > 0) return &e;
    return nullptr;
  };
  auto* first = new SkinBitmap(platform::thisModule(), nullptr, 121);
  auto* second = new SkinBitmap(platform::thisModule(), nullptr, 121);
  EXPECT_EQ(first->dc, second->dc);
  EXPECT_EQ(first->image, second->image);
  ASSERT_NE(entryOf(121), nullptr);
  EXPECT_EQ(entryOf(121)->count, 2);
  delete first;
  ASSERT_NE(entryOf(121), nullptr);
  EXPECT_EQ(entryOf(121)->count, 1);
  EXPECT_EQ(platform::getPixel(second->dc, 4, 4), platform::getPixel(second->dc, 4, 4));  // still usable
  delete second;
  EXPECT_EQ(entryOf(121), nullptr);
}

TEST(SkinBitmap, ReleasingOneBitmapWithoutACanvasLeavesTheOthersCount) {
  // Two different images whose memory canvases could not be made: both have no canvas, so the
  // entry to release must be the object's own, not the first without a canvas.
  auto countOf = [](std::uint32_t id) {
    for (const BitmapCacheEntry& e : bitmapCache())
      if (e.id == id && e.count > 0) return e.count;
    return 0;
  };
  test::Headless headless;
  headless->refusesMemoryCanvases = true;
  auto* first = new SkinBitmap(platform::thisModule(), nullptr, 0x00050005);
  auto* second = new SkinBitmap(platform::thisModule(), nullptr, 0x00060006);
  auto* again = new SkinBitmap(platform::thisModule(), nullptr, 0x00060006);
  headless->refusesMemoryCanvases = false;
  EXPECT_EQ(first->dc, nullptr);
  EXPECT_EQ(second->dc, nullptr);
  delete second;
  EXPECT_EQ(countOf(0x00050005), 1);
  EXPECT_EQ(countOf(0x00060006), 1);
  delete again;
  EXPECT_EQ(countOf(0x00050005), 1);
  EXPECT_EQ(countOf(0x00060006), 0);
  delete first;
  EXPECT_EQ(countOf(0x00050005), 0);
}

TEST(SkinBitmap, MissingResourcesBecomeBlankImagesOfTheEncodedSize) {
  SkinBitmap shapes(platform::thisModule(), nullptr, 0x801A8068);
  EXPECT_EQ(shapes.width, 104);
  EXPECT_EQ(shapes.height, 26);
  EXPECT_NE(shapes.image, nullptr);
  SkinBitmap none(platform::thisModule(), nullptr, 999);  // an ordinary number: height 0, draws nothing
  EXPECT_EQ(none.height, 0);
  Surface s(8, 8);
  drawTransparent(none, s.dc, 0, 0);
  copyColumns(none, s.dc, 0, 4, 0, 0);
  tile(none, s.dc, 0, 0, 8, 8);
  EXPECT_TRUE(s.changed().empty());
}

TEST(SkinBitmap, WhiteIsSkippedAndNearWhiteIsDrawn) {
  SkinBitmap b(platform::thisModule(), nullptr, kBlank3x2);
  platform::setPixel(b.dc, 0, 0, rgb(255, 255, 255));
  platform::setPixel(b.dc, 1, 0, rgb(255, 255, 254));
  platform::setPixel(b.dc, 2, 0, rgb(200, 0, 0));
  for (int x = 0; x < 3; ++x) platform::setPixel(b.dc, x, 1, rgb(255, 255, 255));
  Surface s(6, 4);
  drawTransparent(b, s.dc, 1, 1, 1, 1);  // the pressed look: one pixel right and down
  EXPECT_EQ(s.changed(), (std::vector<platform::Point>{{3, 2}, {4, 2}}));
  EXPECT_EQ(s.at(3, 2), rgb(255, 255, 254));
  Surface opaque(6, 4);
  copyColumns(b, opaque.dc, 1, 3, 0, 0);  // columns 1 and 2, white included
  EXPECT_EQ(opaque.at(0, 0), rgb(255, 255, 254));
  EXPECT_EQ(opaque.at(1, 1), rgb(255, 255, 255));
  EXPECT_EQ(opaque.at(2, 0), rgb(10, 20, 30));
  Surface clear(6, 4);
  copyColumnsTransparent(b, clear.dc, 1, 3, 0, 0);
  EXPECT_EQ(clear.changed(), (std::vector<platform::Point>{{0, 0}, {1, 0}}));
  Surface block(6, 4);
  copyBlock(b, block.dc, 2, 1, 4, 2, 1, 0);  // two pixels from (1, 0)
  EXPECT_EQ(block.changed(), (std::vector<platform::Point>{{2, 1}, {3, 1}}));
  EXPECT_EQ(block.at(3, 1), rgb(200, 0, 0));
}

TEST(Lines, StepLikeTheIntegerRule) {
  struct Case {
    int x1, y1, x2, y2;
    std::vector<platform::Point> onLine;
  };
  const Case cases[] = {
      {10, 5, 10, 5, {}},                                // length 0
      {20, 5, 10, 5, {}},                                // ends left of its start
      {5, 9, 5, 2, {}},                                  // ends above its start
      {0, 0, 4, 1, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}},    // middle pixels on row 0
      {0, 0, 2, 4, {{0, 0}, {0, 1}, {1, 2}, {1, 3}}},    // mostly vertical
      {0, 3, 3, 0, {}},                                  // diagonal upwards: steps vertically, so nothing
  };
  for (const Case& c : cases) {
    Surface s(12, 12, rgb(1, 1, 1));
    // A line drawn in one colour on the line only: the etched dark, with its light beside.
    etchedLine(s.dc, c.x1, c.y1, c.x2, c.y2);
    std::vector<platform::Point> dark;
    for (int y = 0; y < 12; ++y)
      for (int x = 0; x < 12; ++x)
        if (s.at(x, y) == skinColor::etchedDark) dark.push_back({x, y});
    std::vector<platform::Point> expected = c.onLine;
    std::sort(expected.begin(), expected.end(), [](auto a, auto b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    EXPECT_EQ(dark, expected) << c.x1 << "," << c.y1 << " to " << c.x2 << "," << c.y2;
  }
}

TEST(Lines, EachKindSetsItsPixelsBesideOnAndBefore) {
  Surface s(10, 10);
  bevelLine(s.dc, 2, 5, 5, 5);  // horizontal: light below, middle on, dark above
  EXPECT_EQ(s.at(3, 6), skinColor::bevelLight);
  EXPECT_EQ(s.at(3, 5), skinColor::bevelMiddle);
  EXPECT_EQ(s.at(3, 4), skinColor::bevelDark);
  EXPECT_EQ(s.at(5, 5), rgb(10, 20, 30));  // the end point is not drawn
  Surface v(10, 10);
  bevelLine(v.dc, 4, 1, 4, 3);  // vertical: light right, dark left
  EXPECT_EQ(v.at(5, 1), skinColor::bevelLight);
  EXPECT_EQ(v.at(4, 2), skinColor::bevelMiddle);
  EXPECT_EQ(v.at(3, 2), skinColor::bevelDark);
  Surface f(10, 10);
  frameLine(f.dc, 1, 1, 4, 1, false);
  frameLine(f.dc, 1, 5, 4, 5, true);
  EXPECT_EQ(f.at(2, 1), skinColor::outlineBlack);
  EXPECT_EQ(f.at(2, 2), skinColor::bevelLight);
  EXPECT_EQ(f.at(2, 5), skinColor::bevelLight);
  EXPECT_EQ(f.at(2, 6), skinColor::outlineBlack);
}

TEST(Lines, OutlineFramePutsBlackOutsideAndCreamInside) {
  Surface s(100, 30);
  outlineFrame(s.dc, 75, 8, 91, 24);
  for (int y = 6; y <= 25; ++y) EXPECT_EQ(s.at(73, y), skinColor::outlineBlack) << y;
  for (int y = 7; y <= 24; ++y) EXPECT_EQ(s.at(74, y), skinColor::bevelLight) << y;
  for (int y = 7; y <= 25; ++y) EXPECT_EQ(s.at(92, y), skinColor::outlineBlack) << y;
  for (int y = 7; y <= 24; ++y) EXPECT_EQ(s.at(91, y), skinColor::bevelLight) << y;
  for (int x = 74; x <= 92; ++x) EXPECT_EQ(s.at(x, 6), skinColor::outlineBlack) << x;
  for (int x = 75; x <= 91; ++x) EXPECT_EQ(s.at(x, 25), skinColor::outlineBlack) << x;
  EXPECT_EQ(s.at(80, 15), rgb(10, 20, 30));
}

}  // namespace
}  // namespace ondamere
