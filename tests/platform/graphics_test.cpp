// SPDX-License-Identifier: MIT
// Canvases, images, fonts and image files of the portable backend.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "platform/graphics.h"
#include "platform/portable/bitmap_file.h"
#include "platform/portable/graphics_types.h"
#include "tools/temp_dir.h"

namespace ondamere::platform {
namespace {

struct MemoryCanvas {
  MemoryCanvas(std::int32_t w, std::int32_t h) : canvas(createMemoryCanvas(nullptr)), image(createImage(canvas, w, h)) {
    selectImage(canvas, image);
  }
  ~MemoryCanvas() {
    deleteCanvas(canvas);
    deleteImage(image);
  }
  Canvas* canvas;
  Image* image;
};

TEST(Canvas, PixelsOutsideTheImageAreIgnoredAndReadAsInvalid) {
  MemoryCanvas m(4, 3);
  setPixel(m.canvas, 3, 2, rgb(1, 2, 3));
  setPixel(m.canvas, 4, 0, rgb(9, 9, 9));
  setPixel(m.canvas, -1, 0, rgb(9, 9, 9));
  EXPECT_EQ(getPixel(m.canvas, 3, 2), rgb(1, 2, 3));
  EXPECT_EQ(getPixel(m.canvas, 0, 0), rgb(0, 0, 0));  // a new image is black
  EXPECT_EQ(getPixel(m.canvas, 4, 0), kInvalidColor);
  EXPECT_EQ(getPixel(m.canvas, 0, -1), kInvalidColor);
}

TEST(Canvas, CopyRectMovesABlockAndOverlapsLikeBitBlt) {
  MemoryCanvas m(6, 1);
  for (int x = 0; x < 6; ++x) setPixel(m.canvas, x, 0, rgb(std::uint8_t(x), 0, 0));
  copyRect(m.canvas, 1, 0, 4, 1, m.canvas, 0, 0);  // shift right by one, overlapping
  std::vector<int> reds;
  for (int x = 0; x < 6; ++x) reds.push_back(redOf(getPixel(m.canvas, x, 0)));
  EXPECT_EQ(reds, (std::vector<int>{0, 0, 1, 2, 3, 5}));
}

// Blocks that reach past either image: only the pixels inside both are copied, the rest stays.
TEST(Canvas, CopyRectCopiesOnlyWhatLiesInsideBothImages) {
  MemoryCanvas from(5, 4), to(6, 3);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 5; ++x) setPixel(from.canvas, x, y, rgb(std::uint8_t(x), std::uint8_t(y), 1));
  const struct {
    int x, y, w, h, sx, sy;
  } cases[] = {{0, 0, 5, 4, 0, 0}, {-2, 1, 6, 6, 0, 0}, {3, -1, 9, 9, 1, 0}, {1, 0, 3, 3, -2, -1}, {0, 0, 2, 2, 4, 3},
               {5, 2, 4, 4, 0, 0}, {0, 0, 3, 3, 5, 0}};
  for (const auto& c : cases) {
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 6; ++x) setPixel(to.canvas, x, y, rgb(200, 200, 200));
    copyRect(to.canvas, c.x, c.y, c.w, c.h, from.canvas, c.sx, c.sy);
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 6; ++x) {
        const int i = x - c.x, j = y - c.y, fx = c.sx + i, fy = c.sy + j;
        const bool copied = i >= 0 && j >= 0 && i < c.w && j < c.h && fx >= 0 && fy >= 0 && fx < 5 && fy < 4;
        EXPECT_EQ(getPixel(to.canvas, x, y), copied ? rgb(std::uint8_t(fx), std::uint8_t(fy), 1) : rgb(200, 200, 200))
            << "block at " << c.x << "," << c.y << " from " << c.sx << "," << c.sy << ": pixel " << x << "," << y;
      }
  }
}

TEST(Canvas, RectangleIsABlackOutlineFilledWhite) {
  MemoryCanvas m(5, 4);
  drawRectangle(m.canvas, {0, 0, 5, 4});
  EXPECT_EQ(getPixel(m.canvas, 0, 0), rgb(0, 0, 0));
  EXPECT_EQ(getPixel(m.canvas, 4, 3), rgb(0, 0, 0));
  EXPECT_EQ(getPixel(m.canvas, 2, 1), rgb(255, 255, 255));
  EXPECT_EQ(getPixel(m.canvas, 3, 2), rgb(255, 255, 255));
}

TEST(Canvas, ImageRowsAreTopDownBlueGreenRedWithPaddedRows) {
  MemoryCanvas m(1, 2);
  // One pixel per row: 3 bytes and one byte of padding.
  const std::vector<std::uint8_t> rows{10, 20, 30, 0, 40, 50, 60, 0};
  EXPECT_EQ(setImageRows(m.image, 1, 2, rows), 2);
  EXPECT_EQ(getPixel(m.canvas, 0, 0), rgb(30, 20, 10));
  EXPECT_EQ(getPixel(m.canvas, 0, 1), rgb(60, 50, 40));
  EXPECT_EQ(setImageRows(m.image, 1, 3, rows), 2);  // rows missing from the buffer are not read
}

TEST(Font, DialogFontHasSixPixelDigitsInAThirteenPixelCell) {
  MemoryCanvas m(60, 20);
  Font* font = createFont({13, false});
  selectFont(m.canvas, font);
  for (char digit = '0'; digit <= '9'; ++digit) EXPECT_EQ(textExtent(m.canvas, std::string(1, digit)).width, 6) << digit;
  EXPECT_EQ(textExtent(m.canvas, "123").height, 13);
  deleteFont(font);
}

TEST(Font, TransparentTextLeavesTheGroundAndOpaqueTextFillsItsCell) {
  MemoryCanvas m(40, 16);
  Font* font = createFont({13, false});
  selectFont(m.canvas, font);
  auto countInk = [&](Color ground) {
    int changed = 0;
    for (int y = 0; y < 16; ++y)
      for (int x = 0; x < 40; ++x) changed += getPixel(m.canvas, x, y) != ground;
    return changed;
  };
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 40; ++x) setPixel(m.canvas, x, y, rgb(227, 217, 203));
  setBackgroundMode(m.canvas, BackgroundMode::Transparent);
  textOut(m.canvas, 1, 1, "42");
  const int ink = countInk(rgb(227, 217, 203));
  EXPECT_GT(ink, 10);
  EXPECT_LT(ink, 12 * 13);  // far fewer than the cell: the paper shows between the strokes
  EXPECT_EQ(getPixel(m.canvas, 39, 15), rgb(227, 217, 203));
  setBackgroundMode(m.canvas, BackgroundMode::Opaque);
  textOut(m.canvas, 20, 1, " ");
  EXPECT_EQ(getPixel(m.canvas, 21, 5), rgb(255, 255, 255));
  deleteFont(font);
}

TEST(Font, TheSameTextGivesTheSamePixels) {
  auto draw = [] {
    MemoryCanvas m(80, 14);
    Font* font = createFont({13, true});
    selectFont(m.canvas, font);
    setTextColor(m.canvas, rgb(0, 0, 255));
    textOut(m.canvas, 0, 0, "Veltmoor 0123");
    std::vector<Color> pixels;
    for (int y = 0; y < 14; ++y)
      for (int x = 0; x < 80; ++x) pixels.push_back(getPixel(m.canvas, x, y));
    deleteFont(font);
    return pixels;
  };
  EXPECT_EQ(draw(), draw());
}

TEST(ImageFiles, BmpRoundTripsAndRejectsWhatItCannotRead) {
  Image image(3, 2);
  image.at(0, 0) = rgb(255, 0, 0);
  image.at(2, 1) = rgb(1, 2, 3);
  const auto bytes = encodeBmp(image);
  ASSERT_EQ(bytes.size(), 54u + 2 * 12);  // rows padded to 12 bytes
  const auto back = decodeBmp(bytes);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->pixels, image.pixels);
  EXPECT_FALSE(decodeBmp(std::span(bytes).first(60)));  // cut short
  auto eightBit = bytes;
  eightBit[28] = 8;
  EXPECT_FALSE(decodeBmp(eightBit));
  EXPECT_FALSE(decodeBmp({}));
}

TEST(ImageFiles, PngRoundTrips) {
  Image image(5, 4, rgb(10, 20, 30));
  image.at(4, 3) = rgb(200, 100, 50);
  const test::TempDir folder;
  const std::string path = folder.file("round_trip.png");
  ASSERT_TRUE(writePng(path, image));
  const auto back = readPng(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 5);
  EXPECT_EQ(back->pixels, image.pixels);
  EXPECT_FALSE(readPng(path + ".missing"));
}

TEST(ImageFiles, RgbaPngTakesOnlyPixelsOfItsSize) {
  const std::vector<std::uint32_t> argb{0xFF0A141E, 0xFFC86432, 0xFF000000, 0xFFFFFFFF, 0xFF102030, 0xFF405060};
  const test::TempDir folder;
  const std::string path = folder.file("rgba.png");
  ASSERT_TRUE(writeRgbaPng(path, 3, 2, argb));
  const auto back = readPng(path);
  ASSERT_TRUE(back);
  ASSERT_EQ(back->width, 3);
  ASSERT_EQ(back->height, 2);
  for (std::size_t i = 0; i < argb.size(); ++i)
    EXPECT_EQ(back->pixels[i], rgb(std::uint8_t(argb[i] >> 16), std::uint8_t(argb[i] >> 8), std::uint8_t(argb[i])));
  for (auto [width, height] : {std::pair{2, 2}, std::pair{6, 0}, std::pair{-3, -2}})
    EXPECT_FALSE(writeRgbaPng(folder.file("refused.png"), width, height, argb)) << width << " x " << height;
  EXPECT_FALSE(std::filesystem::exists(folder.file("refused.png")));
  EXPECT_FALSE(std::filesystem::exists(folder.file("refused.png.tmp")));
}

}  // namespace
}  // namespace ondamere::platform
