// SPDX-License-Identifier: MIT
// Every format reads what it writes (the lossless ones exactly, the lossy ones within a stated
// PSNR), deeper inputs are read at 8 bits, and a file of each format that declares more than it
// holds is refused quickly in little memory.
#include <gtest/gtest.h>
#include <tiffio.h>

#include <chrono>
#include <cmath>

#include "host/engine_reference.h"
#include "tools/command_runner.h"

namespace ondamere::cli {
namespace {

namespace fs = std::filesystem;

// Smooth gradients, as photographs mostly are, with an alpha ramp when asked.
Image gradient(int width, int height, int channels) {
  Image image;
  image.allocate(width, height, channels);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = image.row(y) + static_cast<std::size_t>(x) * static_cast<std::size_t>(channels);
      p[0] = static_cast<std::uint8_t>(x * 255 / (width - 1));
      p[1] = static_cast<std::uint8_t>(y * 255 / (height - 1));
      p[2] = static_cast<std::uint8_t>((x + y) * 255 / (width + height - 2));
      if (channels == 4) p[3] = static_cast<std::uint8_t>(128 + x * 127 / (width - 1));
    }
  return image;
}

double psnr(const Image& a, const Image& b) {
  double sum = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) sum += std::pow(double(a.pixels[i]) - double(b.pixels[i]), 2);
  return sum == 0 ? INFINITY : 10 * std::log10(255.0 * 255.0 * double(a.pixels.size()) / sum);
}

class PictureFormats : public Command {
 protected:
  std::string file(const std::string& name, const std::string& bytes) {
    std::ofstream(dir.file(name), std::ios::binary) << bytes;
    return dir.file(name);
  }
};

TEST_F(PictureFormats, EachFormatReadsWhatItWrites) {
  struct Case {
    std::string name;
    int quality, channels;
    double leastPsnr;  // INFINITY: exactly
  };
  const Case cases[] = {
      {"a.png", 92, 3, INFINITY},  {"a.png", 92, 4, INFINITY},  {"a.tif", 92, 3, INFINITY},
      {"a.tif", 92, 4, INFINITY},  {"a.webp", 100, 3, INFINITY}, {"a.webp", 100, 4, INFINITY},
      {"a.jpg", 92, 3, 38},        {"a.webp", 92, 3, 36},       {"a.webp", 92, 4, 36},
      {"a.heic", 92, 3, 36},       {"a.heic", 92, 4, 36},       {"a.avif", 92, 3, 36},
      {"a.avif", 92, 4, 36},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " " + std::to_string(c.channels) + " channels, quality " + std::to_string(c.quality));
    const Image written = gradient(64, 48, c.channels);
    WriteOptions options;
    options.jpegQuality = c.quality;
    writePicture(dir.file(c.name), written, options);
    const Image read = readPicture(dir.file(c.name));
    ASSERT_EQ(read.width, 64);
    ASSERT_EQ(read.height, 48);
    ASSERT_EQ(read.channels, c.channels);
    EXPECT_GE(psnr(read, written), c.leastPsnr);
  }
}

// 16 bits a sample in TIFF, written here by libtiff: read as the 8-bit values they widen.
TEST_F(PictureFormats, SixteenBitTiffAndTenBitAvifAreFilteredAtEightBitsWithANote) {
  const Image eight = gradient(64, 48, 3);
  const std::string tiff = dir.file("deep.tif");
  {
    TIFF* t = TIFFOpen(tiff.c_str(), "w");
    ASSERT_NE(t, nullptr);
    TIFFSetField(t, TIFFTAG_IMAGEWIDTH, 64);
    TIFFSetField(t, TIFFTAG_IMAGELENGTH, 48);
    TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 16);
    TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
    TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(t, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    std::vector<std::uint16_t> row(64 * 3);
    for (int y = 0; y < 48; ++y) {
      for (std::size_t i = 0; i < row.size(); ++i) row[i] = static_cast<std::uint16_t>(eight.row(y)[i] * 257);
      ASSERT_GE(TIFFWriteScanline(t, row.data(), static_cast<std::uint32_t>(y), 0), 0);
    }
    TIFFClose(t);
  }
  EXPECT_EQ(readPicture(tiff).pixels, eight.pixels);

  // A 16-bit PNG made into a 10-bit AVIF by libheif's own encoder (4:2:2: Debian 12's libaom
  // stops on 10-bit 4:2:0 and 4:4:4).
  const std::string deepPng = dir.file("deep.png"), avif = dir.file("deep.avif");
  std::vector<std::vector<std::uint8_t>> rows;
  for (int y = 0; y < 48; ++y) {
    std::vector<std::uint8_t> row;
    for (std::size_t i = 0; i < eight.rowBytes(); ++i) row.insert(row.end(), 2, eight.row(y)[i]);  // v * 257, big-endian
    rows.push_back(row);
  }
  test::writeRawPng(deepPng, 64, 48, PNG_COLOR_TYPE_RGB, 16, rows);
  ASSERT_EQ(std::system(("heif-enc -A -p chroma=422 -q 95 -b 10 -o " + cli::quoted(avif) + " " + cli::quoted(deepPng) + " >/dev/null").c_str()), 0);
  const Image tenBits = readPicture(avif);
  ASSERT_EQ(tenBits.width, 64);
  EXPECT_GE(psnr(tenBits, eight), 36);

  for (const std::string& in : {tiff, avif, deepPng}) {
    const Outcome r = run({"apply", "--preset", "Pond", in, dir.file("out.png")});
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "ondamere: " + in + ": more than 8 bits a sample; filtered and written at 8, as the plug-in takes it\n");
  }
}

// A little-endian grey TIFF declaring width x height over `data` bytes of one strip.
std::string declaringTiff(std::uint32_t width, std::uint32_t height, std::uint32_t data) {
  std::string t = std::string("II*\0", 4);
  auto u16 = [&](std::uint32_t v) { t += char(v & 0xFF), t += char(v >> 8 & 0xFF); };
  auto u32 = [&](std::uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
  u32(8);
  const std::uint32_t entries[][3] = {{256, 4, width}, {257, 4, height}, {258, 3, 8},       {259, 3, 1},
                                      {262, 3, 1},     {273, 4, 0},      {277, 3, 1},       {278, 4, height},
                                      {279, 4, data}};
  const std::uint32_t dataAt = 8 + 2 + 9 * 12 + 4;
  u16(9);
  for (const auto& e : entries) {
    u16(e[0]), u16(e[1]), u32(1);
    e[1] == 3 ? (u16(e[2]), u16(0)) : u32(e[0] == 273 ? dataAt : e[2]);
  }
  u32(0);
  return t + std::string(data, '\x80');
}

// `picture` with every occurrence of the 4 bytes `from` replaced by `to`.
std::string patched(std::string picture, const std::string& from, const std::string& to) {
  for (std::size_t at = picture.find(from); at != std::string::npos; at = picture.find(from, at + 1))
    picture.replace(at, from.size(), to);
  return picture;
}

TEST_F(PictureFormats, FilesDeclaringMoreThanTheyHoldAreRefusedQuicklyInLittleMemory) {
  writePicture(dir.file("small.webp"), gradient(64, 48, 3), {});
  writePicture(dir.file("small.heic"), gradient(64, 48, 3), {});
  writePicture(dir.file("small.avif"), gradient(64, 48, 3), {});
  const std::string webp = slurp(dir.file("small.webp"));
  // The VP8 frame header after its start code: 14-bit width and height, little-endian.
  std::string hugeWebp = webp;
  const std::size_t start = hugeWebp.find("\x9D\x01\x2A");
  ASSERT_NE(start, std::string::npos);
  hugeWebp.replace(start + 3, 4, "\xFF\x3F\xFF\x3F");
  // HEIF's image size ('ispe': version, flags, width, height), for every image in the file.
  const std::string ispe = std::string("ispe\0\0\0\0\0\0\0\x40\0\0\0\x30", 16);
  const std::string hugeIspe = std::string("ispe\0\0\0\0\0\0\x75\x30\0\0\x75\x30", 16);
  struct Hostile {
    std::string name, bytes, says;
  };
  const Hostile hostiles[] = {
      {"huge.tif", declaringTiff(30000, 30000, 16), "damaged TIFF file (138 bytes of image data cannot hold 30000 x 30000 pixels)"},
      {"huge.webp", hugeWebp, "damaged WebP file"},
      {"huge.heic", patched(slurp(dir.file("small.heic")), ispe, hugeIspe), "damaged HEIF file"},
      {"huge.avif", patched(slurp(dir.file("small.avif")), ispe, hugeIspe), "damaged HEIF file"},
      {"truncated.tif", declaringTiff(64, 48, 3072).substr(0, 1000), "damaged TIFF file"},
  };
  for (const Hostile& h : hostiles) {
    SCOPED_TRACE(h.name);
    const std::string path = file(h.name, h.bytes);
    for (const std::string& input : {path, std::string("-")}) {
      const auto began = std::chrono::steady_clock::now();
      const std::string peak = dir.file(".peak");
      const Outcome r = run({"apply", "--preset", "Pond", input, dir.file("out.png")}, "/usr/bin/time -f %M -o " + cli::quoted(peak),
                            "", path);
      EXPECT_LT(std::chrono::steady_clock::now() - began, std::chrono::seconds(5));
      EXPECT_LT(std::stol("0" + slurp(peak)), 200 * 1024) << "kilobytes at the most";
      EXPECT_EQ(r.code, 3);
      const std::string shown = input == "-" ? "standard input" : path;
      EXPECT_EQ(r.err.rfind("ondamere: " + shown + ": " + h.says, 0), 0u) << r.err;
      EXPECT_FALSE(fs::exists(dir.file("out.png")));
    }
  }
}

}  // namespace
}  // namespace ondamere::cli
