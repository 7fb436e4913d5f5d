// SPDX-License-Identifier: MIT
// The whole-file PNG decoder against libpng's reader: every layout decodes itself (no fallback)
// to libpng's pixels, and a damaged file ends as libpng's reader ends.
#include <gtest/gtest.h>
#include <png.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "commands/exit_status.h"
#include "pictures/image_io.h"
#include "pictures/png_decoder.h"
#include "tools/png_fixture.h"
#include "tools/temp_dir.h"

namespace ondamere::cli {
namespace {

std::vector<std::uint8_t> slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void spill(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
}

// What a reader made of a file: the picture, or the exit status and message.
struct Ending {
  Image image;
  int code = 0;
  std::string message;
  bool operator==(const Ending& o) const {
    return image.width == o.image.width && image.height == o.image.height && image.channels == o.image.channels &&
           image.pixels == o.image.pixels && code == o.code && message == o.message;
  }
};

template <typename Read>
Ending endingOf(Read read) {
  Ending e;
  try {
    e.image = read();
  } catch (const CommandError& error) {
    e.code = static_cast<int>(error.code());
    e.message = error.what();
  }
  return e;
}

Ending withLibpng(const std::string& path, Want want) {
  return endingOf([&] {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) throw CommandError(ExitCode::InputImage, "cannot open");
    struct Closer {
      std::FILE* f;
      ~Closer() { std::fclose(f); }
    } closer{file};
    return readPngWithLibpng(file, path, want, ExitCode::InputImage);
  });
}

// readPng on a stream that cannot seek back, as standard input may be.
Ending throughPipe(const std::vector<std::uint8_t>& bytes, const std::string& path, Want want) {
  int ends[2];
  if (pipe(ends) != 0) return {};
  const bool written = write(ends[1], bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());  // fits the pipe
  close(ends[1]);
  std::FILE* file = fdopen(ends[0], "rb");
  Ending e = endingOf([&] { return written && file ? readPng(file, path, want, ExitCode::InputImage) : Image{}; });
  if (file) std::fclose(file);
  return e;
}

Ending withCommand(const std::string& path, Want want) {
  return endingOf([&] { return want == Want::Grey ? readGreyscale(path) : readPicture(path); });
}

struct Form {
  const char* what;
  int colorType, depth;
  bool interlaced;
  bool transparency;
};

// Samples from a few values, the transparent one among them, and noise.
std::vector<std::vector<std::uint8_t>> samples(const Form& f, int w, int h, unsigned transparent) {
  const int perPixel = f.colorType == PNG_COLOR_TYPE_RGB ? 3 : f.colorType == PNG_COLOR_TYPE_RGBA ? 4
                       : f.colorType == PNG_COLOR_TYPE_GRAY_ALPHA ? 2 : 1;
  const unsigned max = (1u << f.depth) - 1;
  std::uint32_t seed = 99;
  std::vector<std::vector<std::uint8_t>> rows;
  for (int y = 0; y < h; ++y) {
    std::vector<std::uint8_t> row((static_cast<std::size_t>(w * perPixel * f.depth) + 7) / 8, 0);
    for (int k = 0; k < w * perPixel; ++k) {
      seed = seed * 1103515245u + 12345u;
      const unsigned pick = (seed >> 16) % 4;
      const unsigned v = pick == 0 ? transparent : pick == 1 ? max : (seed >> 8) & max;
      const std::size_t bit = static_cast<std::size_t>(k) * static_cast<std::size_t>(f.depth);
      if (f.depth == 16) {
        row[bit / 8] = static_cast<std::uint8_t>(v >> 8);
        row[bit / 8 + 1] = static_cast<std::uint8_t>(v);
      } else {
        row[bit / 8] |= static_cast<std::uint8_t>(v << (8 - f.depth - static_cast<int>(bit % 8)));
      }
    }
    rows.push_back(row);
  }
  return rows;
}

void writeForm(const std::string& path, const Form& f, int w, int h) {
  const unsigned transparent = f.depth == 16 ? 0x1234 : (1u << f.depth) / 3;
  std::vector<png_color> palette;
  std::vector<std::uint8_t> alpha;
  png_color_16 colour{};
  if (f.colorType == PNG_COLOR_TYPE_PALETTE) {
    for (int i = 0; i < (1 << f.depth); ++i)
      palette.push_back({static_cast<png_byte>(i * 3), static_cast<png_byte>(255 - i), static_cast<png_byte>(i * 7)});
    if (f.transparency)
      for (int i = 0; i < (1 << f.depth) / 2 + 1; ++i) alpha.push_back(static_cast<std::uint8_t>(i * 37));
  }
  colour.gray = colour.red = colour.green = colour.blue = static_cast<png_uint_16>(transparent);
  const bool colourKey = f.transparency && f.colorType != PNG_COLOR_TYPE_PALETTE;
  test::writeRawPng(path, w, h, f.colorType, f.depth, samples(f, w, h, transparent), palette, alpha,
                    colourKey ? &colour : nullptr, f.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE);
}

const Form kForms[] = {
    {"grey 1", PNG_COLOR_TYPE_GRAY, 1, false, false},
    {"grey 2 with a transparent grey", PNG_COLOR_TYPE_GRAY, 2, false, true},
    {"grey 4, interlaced", PNG_COLOR_TYPE_GRAY, 4, true, false},
    {"grey 8 with a transparent grey", PNG_COLOR_TYPE_GRAY, 8, false, true},
    {"grey 16 with a transparent grey, interlaced", PNG_COLOR_TYPE_GRAY, 16, true, true},
    {"grey and alpha 8", PNG_COLOR_TYPE_GRAY_ALPHA, 8, false, false},
    {"grey and alpha 16, interlaced", PNG_COLOR_TYPE_GRAY_ALPHA, 16, true, false},
    {"rgb 8", PNG_COLOR_TYPE_RGB, 8, false, false},
    {"rgb 8 with a transparent colour", PNG_COLOR_TYPE_RGB, 8, false, true},
    {"rgb 8, interlaced", PNG_COLOR_TYPE_RGB, 8, true, false},
    {"rgb 16 with a transparent colour", PNG_COLOR_TYPE_RGB, 16, false, true},
    {"rgba 8", PNG_COLOR_TYPE_RGBA, 8, false, false},
    {"rgba 16, interlaced", PNG_COLOR_TYPE_RGBA, 16, true, false},
    {"palette 1", PNG_COLOR_TYPE_PALETTE, 1, false, false},
    {"palette 2 with transparency", PNG_COLOR_TYPE_PALETTE, 2, false, true},
    {"palette 4 with transparency, interlaced", PNG_COLOR_TYPE_PALETTE, 4, true, true},
    {"palette 8 with transparency", PNG_COLOR_TYPE_PALETTE, 8, false, true},
};

TEST(PngDecoder, EveryLayoutDecodesItselfToLibpngsPixels) {
  test::TempDir dir;
  const std::string path = dir.file("form.png");
  struct Size {
    int w, h;
  };
  for (const Form& f : kForms)
    for (Size size : {Size{1, 1}, Size{3, 2}, Size{13, 11}, Size{70, 9}}) {
      SCOPED_TRACE(testing::Message() << f.what << ", " << size.w << "x" << size.h);
      writeForm(path, f, size.w, size.h);
      const bool grey = (f.colorType & PNG_COLOR_MASK_COLOR) == 0;
      for (Want want : {Want::Colour, Want::Grey}) {
        if (want == Want::Grey && !grey) continue;
        std::vector<std::uint8_t> file = slurp(path);
        const PngDecoding decoding = decodePng(file, want);
        ASSERT_EQ(decoding.result, PngDecoding::Result::Decoded);
        const Ending expected = withLibpng(path, want);
        ASSERT_EQ(expected.code, 0) << expected.message;
        EXPECT_TRUE(withCommand(path, want) == expected);
        EXPECT_EQ(decoding.image.pixels, expected.image.pixels);
      }
    }
}

TEST(PngDecoder, ADamagedFileEndsAsWithLibpng) {
  test::TempDir dir;
  const std::string whole = dir.file("whole.png"), damaged = dir.file("damaged.png");
  writeForm(whole, kForms[9], 90, 40);  // interlaced RGB
  const std::vector<std::uint8_t> bytes = slurp(whole);
  std::vector<std::vector<std::uint8_t>> cases;
  for (std::size_t cut : {std::size_t{8}, std::size_t{20}, std::size_t{33}, bytes.size() / 2, bytes.size() - 12,
                          bytes.size() - 1})
    cases.emplace_back(bytes.begin(), bytes.begin() + static_cast<long>(cut));
  for (std::size_t at : {std::size_t{12}, std::size_t{18}, std::size_t{29}, std::size_t{41}, bytes.size() / 2,
                         bytes.size() - 20, bytes.size() - 5}) {
    std::vector<std::uint8_t> flipped = bytes;
    flipped[at] ^= 0x5A;
    cases.push_back(flipped);
  }
  int refused = 0;
  for (std::size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    spill(damaged, cases[i]);
    const Ending expected = withLibpng(damaged, Want::Colour);
    const Ending got = withCommand(damaged, Want::Colour);
    EXPECT_TRUE(got == expected) << got.message << " / " << expected.message;
    EXPECT_TRUE(throughPipe(cases[i], damaged, Want::Colour) == expected);
    if (expected.code == static_cast<int>(ExitCode::InputImage)) ++refused;
  }
  EXPECT_GE(refused, 8);
}

TEST(PngDecoder, RefusalsComeBeforeTheImageData) {
  test::TempDir dir;
  test::writeRawPng(dir.file("rgb.png"), 2, 1, PNG_COLOR_TYPE_RGB, 8, {{1, 2, 3, 4, 5, 6}});
  std::vector<std::uint8_t> file = slurp(dir.file("rgb.png"));
  const PngDecoding decoding = decodePng(file, Want::Grey);
  EXPECT_EQ(decoding.result, PngDecoding::Result::Refused);
  EXPECT_STREQ(decoding.refusal, "not a greyscale image");
  std::vector<std::uint8_t> text{'n', 'o', 't'};
  EXPECT_EQ(decodePng(text, Want::Colour).result, PngDecoding::Result::Unsure);
}

}  // namespace
}  // namespace ondamere::cli
