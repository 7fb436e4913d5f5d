// SPDX-License-Identifier: MIT
// Writes the glyph image of the dialog font (platform/glyph_image.h) from the glyphs the Linux
// build draws, for the Windows build's resources.
// Usage: make_glyph_image OUTPUT
#include <cstdio>
#include <fstream>

#include "platform/glyph_image.h"
#include "platform/portable/glyph_raster.h"

using namespace ondamere::platform;

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_glyph_image OUTPUT\n");
    return 2;
  }
  constexpr std::int32_t kCell = 13;
  std::array<RasterGlyph, 256> raster;
  GlyphImage image;
  image.cellHeight = kCell;
  image.descent = kGlyphDescent;
  std::int32_t x = 0;
  for (int c = 0; c < 256; ++c) {
    raster[c] = rasterGlyph(kCell, static_cast<unsigned char>(c));
    const RasterGlyph& g = raster[c];
    image.glyphs[c] = {std::int16_t(g.advance), std::int16_t(g.left), std::int16_t(g.top), std::uint16_t(x),
                       std::uint16_t(g.width), std::uint16_t(g.rows)};
    x += g.width;
    if (g.rows > image.height) image.height = std::uint16_t(g.rows);
  }
  if (raster['0'].advance == 0) {
    std::fprintf(stderr, "make_glyph_image: no font face could be read\n");
    return 1;
  }
  image.width = std::uint16_t(x);
  image.bits.assign(image.rowBytes() * image.height, 0);
  for (int c = 0; c < 256; ++c) {
    const RasterGlyph& g = raster[c];
    for (std::int32_t j = 0; j < g.rows; ++j)
      for (std::int32_t i = 0; i < g.width; ++i) {
        const std::uint8_t coverage = g.coverage[std::size_t(j) * g.width + i];
        if (coverage != 0 && coverage != 255) {
          std::fprintf(stderr, "make_glyph_image: character %d is not one-bit\n", c);
          return 1;
        }
        const std::size_t column = image.glyphs[c].x + std::size_t(i);
        if (coverage) image.bits[std::size_t(j) * image.rowBytes() + column / 8] |= std::uint8_t(0x80 >> column % 8);
      }
  }
  const std::vector<std::uint8_t> bytes = encodeGlyphImage(image);
  std::ofstream out(argv[1], std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  if (!out.flush()) {
    std::fprintf(stderr, "make_glyph_image: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
