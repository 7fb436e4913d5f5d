// SPDX-License-Identifier: MIT
// Reading every PNG layout the command accepts, JPEG, masks, and writing that leaves no
// half-written file behind.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "commands/exit_status.h"
#include "pictures/image_io.h"
#include "tools/png_fixture.h"
#include "tools/temp_dir.h"

namespace ondamere::cli {
namespace {
using test::TempDir;
using test::writeRawPng;

TEST(ImageIo, ReadsEveryPngLayoutAsEightBitRgbOrRgba) {
  TempDir dir;
  std::string path = dir.file("in.png");
  struct Case {
    const char* what;
    int colorType, depth;
    std::vector<std::uint8_t> row;  // one row of two pixels, as stored
    std::vector<std::uint8_t> expected;
    int channels;
  };
  std::vector<Case> cases = {
      {"grey 8", PNG_COLOR_TYPE_GRAY, 8, {10, 200}, {10, 10, 10, 200, 200, 200}, 3},
      {"grey 1", PNG_COLOR_TYPE_GRAY, 1, {0x40}, {0, 0, 0, 255, 255, 255}, 3},
      {"grey 16", PNG_COLOR_TYPE_GRAY, 16, {0x12, 0x34, 0xFF, 0xFF}, {0x12, 0x12, 0x12, 255, 255, 255}, 3},
      {"grey+alpha 8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, {7, 128, 9, 255}, {7, 7, 7, 128, 9, 9, 9, 255}, 4},
      {"rgb 8", PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}, 3},
      {"rgb 16", PNG_COLOR_TYPE_RGB, 16, {0, 0, 0x80, 0x80, 0xFF, 0xFF, 1, 0, 2, 0, 3, 0}, {0, 128, 255, 1, 2, 3}, 3},
      {"rgba 8", PNG_COLOR_TYPE_RGBA, 8, {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 3, 4, 5, 6, 7, 8}, 4},
      {"rgba 16", PNG_COLOR_TYPE_RGBA, 16, {9, 0, 8, 0, 7, 0, 0, 0, 1, 1, 2, 2, 3, 3, 0xFF, 0xFF}, {9, 8, 7, 0, 1, 2, 3, 255}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writeRawPng(path, 2, 1, c.colorType, c.depth, {c.row});
    Image image = readPicture(path);
    EXPECT_EQ(image.width, 2);
    EXPECT_EQ(image.height, 1);
    EXPECT_EQ(image.channels, c.channels);
    EXPECT_EQ(image.pixels, c.expected);
  }

  std::vector<png_color> palette{{10, 20, 30}, {40, 50, 60}};
  writeRawPng(path, 2, 1, PNG_COLOR_TYPE_PALETTE, 8, {{1, 0}}, palette);
  EXPECT_EQ(readPicture(path).pixels, (std::vector<std::uint8_t>{40, 50, 60, 10, 20, 30}));
  writeRawPng(path, 2, 1, PNG_COLOR_TYPE_PALETTE, 8, {{1, 0}}, palette, {0});
  EXPECT_EQ(readPicture(path).pixels, (std::vector<std::uint8_t>{40, 50, 60, 255, 10, 20, 30, 0}));
  png_color_16 transparent{};
  transparent.gray = 200;
  writeRawPng(path, 2, 1, PNG_COLOR_TYPE_GRAY, 8, {{10, 200}}, {}, {}, &transparent);
  EXPECT_EQ(readPicture(path).pixels, (std::vector<std::uint8_t>{10, 10, 10, 255, 200, 200, 200, 0}));
}

TEST(ImageIo, WritesAndReadsBackPngAndJpeg) {
  TempDir dir;
  Image rgba;
  rgba.allocate(33, 17, 4);
  for (std::size_t i = 0; i < rgba.pixels.size(); ++i) rgba.pixels[i] = static_cast<std::uint8_t>(i * 13);
  for (int level : {0, 6, 9}) {
    WriteOptions options;
    options.pngLevel = level;
    writePicture(dir.file("out.PNG"), rgba, options);
    EXPECT_EQ(readPicture(dir.file("out.PNG")).pixels, rgba.pixels);
  }
  Image flat;
  flat.allocate(16, 16, 3);
  std::fill(flat.pixels.begin(), flat.pixels.end(), 120);
  writePicture(dir.file("out.jpeg"), flat, {});
  Image back = readPicture(dir.file("out.jpeg"));
  ASSERT_EQ(back.channels, 3);
  for (std::uint8_t v : back.pixels) EXPECT_NEAR(v, 120, 2);
  try {
    writePicture(dir.file("alpha.jpg"), rgba, {});
    FAIL() << "JPEG took transparency";
  } catch (const CommandError& e) {
    EXPECT_EQ(e.code(), ExitCode::OutputImage);
  }
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"out.PNG", "out.jpeg"}));
}

std::string slurpFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An alpha channel that is 255 everywhere is no transparency: JPEG writes its colours, the same
// bytes as from the RGB picture; one pixel short of opaque is refused and nothing written.
TEST(ImageIo, JpegTakesAnOpaqueAlphaChannelAndRefusesTransparency) {
  TempDir dir;
  Image rgb, rgba;
  rgb.allocate(19, 7, 3);
  rgba.allocate(19, 7, 4);
  for (std::size_t p = 0; p < 19 * 7; ++p) {
    for (std::size_t c = 0; c < 3; ++c)
      rgb.pixels[p * 3 + c] = rgba.pixels[p * 4 + c] = static_cast<std::uint8_t>(p * 7 + c * 50);
    rgba.pixels[p * 4 + 3] = 255;
  }
  EXPECT_FALSE(hasTransparency(rgb));
  EXPECT_FALSE(hasTransparency(rgba));
  writePicture(dir.file("rgb.jpg"), rgb, {});
  writePicture(dir.file("rgba.jpg"), rgba, {});
  EXPECT_EQ(slurpFile(dir.file("rgba.jpg")), slurpFile(dir.file("rgb.jpg")));
  rgba.pixels[4 * 100 + 3] = 254;
  EXPECT_TRUE(hasTransparency(rgba));
  try {
    writePicture(dir.file("alpha.jpg"), rgba, {});
    FAIL() << "JPEG took transparency";
  } catch (const CommandError& e) {
    EXPECT_EQ(e.code(), ExitCode::OutputImage);
  }
  EXPECT_EQ(dir.names(), (std::vector<std::string>{"rgb.jpg", "rgba.jpg"}));
}

TEST(ImageIo, MasksMustBeGreyscale) {
  TempDir dir;
  writeRawPng(dir.file("grey.png"), 3, 1, PNG_COLOR_TYPE_GRAY_ALPHA, 16, {{0xFF, 0xFF, 0, 0, 0, 0, 1, 1, 2, 2, 3, 3}});
  Image mask = readGreyscale(dir.file("grey.png"));
  EXPECT_EQ(mask.channels, 1);
  EXPECT_EQ(mask.pixels, (std::vector<std::uint8_t>{255, 0, 2}));
  writeRawPng(dir.file("rgb.png"), 1, 1, PNG_COLOR_TYPE_RGB, 8, {{1, 2, 3}});
  try {
    readGreyscale(dir.file("rgb.png"));
    FAIL() << "a colour mask was taken";
  } catch (const CommandError& e) {
    EXPECT_EQ(e.code(), ExitCode::Mask);
    EXPECT_NE(std::string(e.what()).find("not a greyscale image"), std::string::npos);
  }
}

TEST(ImageIo, BadInputIsOneClearError) {
  TempDir dir;
  std::ofstream(dir.file("text.png")) << "not a picture";
  Image rgb;
  rgb.allocate(40, 40, 3);
  writePicture(dir.file("whole.png"), rgb, {});
  writePicture(dir.file("whole.jpg"), rgb, {});
  for (const char* name : {"whole.png", "whole.jpg"}) {
    std::filesystem::copy_file(dir.file(name), dir.file(std::string("cut-") + name));
    std::filesystem::resize_file(dir.file(std::string("cut-") + name), std::filesystem::file_size(dir.file(name)) / 2);
  }
  for (const char* name : {"missing.png", "text.png", "cut-whole.png", "cut-whole.jpg"}) {
    SCOPED_TRACE(name);
    try {
      readPicture(dir.file(name));
      FAIL() << "read";
    } catch (const CommandError& e) {
      EXPECT_EQ(e.code(), ExitCode::InputImage);
      EXPECT_NE(std::string(e.what()).find(name), std::string::npos) << e.what();
    }
  }
}

TEST(ImageIo, AFailedWriteLeavesTheOldFileAndNoTemporary) {
  TempDir dir;
  std::ofstream(dir.file("keep.png")) << "old";
  Image rgb;
  rgb.allocate(4, 4, 3);
  std::filesystem::create_directory(dir.file("sub"));
  std::filesystem::permissions(dir.file("sub"), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  if (::geteuid() != 0) {
    EXPECT_THROW(writePicture(dir.file("sub/out.png"), rgb, {}), CommandError);
  }
  EXPECT_THROW(writePicture(dir.file("nowhere/out.png"), rgb, {}), CommandError);
  std::ifstream in(dir.file("keep.png"));
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text, "old");
  std::filesystem::permissions(dir.file("sub"), std::filesystem::perms::owner_all);
  EXPECT_TRUE(std::filesystem::is_empty(dir.file("sub")));
}

}  // namespace
}  // namespace ondamere::cli
