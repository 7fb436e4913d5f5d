// SPDX-License-Identifier: MIT
// The PNG written in bands decodes with libpng to the exact pixels, whatever the bands, the shape
// and the level.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "pictures/png_band_writer.h"
#include "pictures/png_row_filter.h"
#include "tools/temp_dir.h"

namespace ondamere::cli {
namespace {

// Noise with flat runs and repeats, so that every filter and match kind has work.
Image testImage(int w, int h, int channels) {
  Image image;
  image.allocate(w, h, channels);
  std::uint32_t seed = 12345;
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    seed = seed * 1103515245u + 12345u;
    const std::size_t x = i % image.rowBytes();
    if ((x / 40) % 3 == 0) image.pixels[i] = static_cast<std::uint8_t>(i / image.rowBytes());
    else if ((x / 40) % 3 == 1) image.pixels[i] = static_cast<std::uint8_t>(seed >> 24);
    else image.pixels[i] = static_cast<std::uint8_t>(x * 7);
  }
  return image;
}

struct Decoded {
  bool ok = false;
  int width = 0, height = 0, channels = 0;
  std::vector<std::uint8_t> pixels;
};

Decoded decodeWithLibpng(const std::string& path) {
  Decoded d;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return d;
  d.channels = (image.format & PNG_FORMAT_FLAG_ALPHA) ? 4 : 3;
  image.format = d.channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
  d.pixels.resize(PNG_IMAGE_SIZE(image));
  d.ok = png_image_finish_read(&image, nullptr, d.pixels.data(), 0, nullptr) != 0;
  d.width = static_cast<int>(image.width);
  d.height = static_cast<int>(image.height);
  return d;
}

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(PngBandWriter, EveryFileDecodesToTheExactPixels) {
  test::TempDir dir;
  const std::string path = dir.file("bands.png");
  struct Shape {
    int w, h;
  };
  for (Shape shape : {Shape{61, 45}, Shape{300, 1}, Shape{1, 50}, Shape{2500, 9}})
    for (int channels : {3, 4})
      for (int bands : {1, 2, 7, 64})
        for (int level = 0; level <= 9; ++level) {
          SCOPED_TRACE(testing::Message() << shape.w << "x" << shape.h << "x" << channels << ", " << bands
                                          << " bands, level " << level);
          const Image image = testImage(shape.w, shape.h, channels);
          std::FILE* file = std::fopen(path.c_str(), "wb");
          ASSERT_NE(file, nullptr);
          writePngInBands(file, path, image, level, bands);
          ASSERT_EQ(std::fclose(file), 0);
          const Decoded back = decodeWithLibpng(path);
          ASSERT_TRUE(back.ok);
          EXPECT_EQ(back.width, shape.w);
          EXPECT_EQ(back.height, shape.h);
          EXPECT_EQ(back.channels, channels);
          EXPECT_TRUE(back.pixels == image.pixels);
        }
}

TEST(PngBandWriter, ABigPictureSpansSeveralChunksAndBands) {
  test::TempDir dir;
  const std::string path = dir.file("big.png");
  const Image image = testImage(1500, 500, 3);  // 2.25 MB: more than one IDAT chunk's worth
  EXPECT_EQ(bandsFor(image, 2), 2);
  EXPECT_EQ(bandsFor(image, 15), 4);
  EXPECT_EQ(bandsFor(image, 1), 1);
  EXPECT_EQ(bandsFor(testImage(100, 100, 4), 15), 1);
  EXPECT_EQ(bandsFor(testImage(300000, 2, 3), 15), 2);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  ASSERT_NE(file, nullptr);
  writePngInBands(file, path, image, 0, 5);
  ASSERT_EQ(std::fclose(file), 0);
  const std::string bytes = slurp(path);
  int idat = 0;
  for (std::size_t at = bytes.find("IDAT"); at != std::string::npos; at = bytes.find("IDAT", at + 1)) ++idat;
  EXPECT_GE(idat, 3);
  const Decoded back = decodeWithLibpng(path);
  ASSERT_TRUE(back.ok);
  EXPECT_TRUE(back.pixels == image.pixels);
}

TEST(PngRowFilter, EveryFilterReversesOnEveryWidth) {
  std::vector<std::uint8_t> previous(30), row(30), out(31);
  for (std::size_t i = 0; i < row.size(); ++i) {
    previous[i] = static_cast<std::uint8_t>(i * 37 + 11);
    row[i] = static_cast<std::uint8_t>(i * i * 13 + 200);
  }
  for (FilterChoice choice : {FilterChoice::Paeth, FilterChoice::Adaptive})
    for (std::size_t bpp : {1, 2, 3, 4, 6, 8})
      for (std::size_t length : {std::size_t{1}, bpp, std::size_t{30}}) {
        filterRow(choice, row.data(), previous.data(), length, bpp, out.data());
        if (choice == FilterChoice::Paeth) {
          EXPECT_EQ(out[0], 4);
        }
        ASSERT_TRUE(unfilterRow(out[0], out.data() + 1, previous.data(), length, bpp));
        EXPECT_TRUE(std::equal(row.begin(), row.begin() + static_cast<long>(length), out.begin() + 1));
      }
  for (std::uint8_t filter = 0; filter <= 4; ++filter) {
    std::vector<std::uint8_t> data = row;
    ASSERT_TRUE(unfilterRow(filter, data.data(), previous.data(), data.size(), 3));
  }
  EXPECT_FALSE(unfilterRow(5, row.data(), previous.data(), row.size(), 3));
}

// Rows reversed together (Paeth pairs among other filters) come out as reversed one by one.
TEST(PngRowFilter, RowsReverseTogetherAsOneByOne) {
  const std::uint8_t types[] = {4, 4, 4, 1, 4, 4, 0, 4, 3, 4, 4, 2, 4, 4, 4, 4, 4};
  const std::size_t count = sizeof types;
  for (std::size_t bpp : {1, 2, 3, 4, 6, 8})
    for (std::size_t length : {bpp, 5 * bpp, 61 * bpp}) {
      SCOPED_TRACE(testing::Message() << bpp << " bytes a pixel, " << length << " a row");
      std::vector<std::uint8_t> rows(count * (length + 1));
      std::uint32_t seed = 7;
      for (std::size_t i = 0; i < rows.size(); ++i) {
        seed = seed * 1103515245u + 12345u;
        rows[i] = static_cast<std::uint8_t>(seed >> 23);
      }
      for (std::size_t y = 0; y < count; ++y) rows[y * (length + 1)] = types[y];
      std::vector<std::uint8_t> expected = rows, zeros(length, 0);
      const std::uint8_t* above = zeros.data();
      for (std::size_t y = 0; y < count; ++y) {
        std::uint8_t* row = expected.data() + y * (length + 1);
        ASSERT_TRUE(unfilterRow(row[0], row + 1, above, length, bpp));
        above = row + 1;
      }
      std::vector<std::size_t> order;
      ASSERT_TRUE(unfilterRows(rows.data(), count, length, bpp, zeros.data(),
                               [&](std::size_t y, const std::uint8_t* row) {
                                 order.push_back(y);
                                 EXPECT_EQ(row, rows.data() + y * (length + 1) + 1);
                               }));
      EXPECT_EQ(rows, expected);
      ASSERT_EQ(order.size(), count);
      for (std::size_t y = 0; y < count; ++y) EXPECT_EQ(order[y], y);
    }
}

}  // namespace
}  // namespace ondamere::cli
