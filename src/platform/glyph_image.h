// SPDX-License-Identifier: MIT
#pragma once
// The dialog font's glyphs as one 1-bit image with a metrics table: what the Linux build draws with
// FreeType, stored so that the Windows build draws the same pixels (resource "GLYPHS" "DIALOGFONT",
// made at build time by tools/glyphs).
//
// Layout, little-endian: "OGI1"; u16 cell height, u16 descent, u16 image width, u16 image height;
// 256 entries of i16 advance, i16 left, i16 top, u16 x, u16 width, u16 rows; then the image rows,
// top first, 1 bit a pixel with the leftmost in the high bit, 1 for ink, each row padded to a
// multiple of 16 bits (as a monochrome bitmap's rows are). Glyph c lies at (x, 0), width x rows;
// drawn with the pen at (px, baseline) its top-left pixel goes to (px + left, baseline - top).
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace ondamere::platform {

struct GlyphMetrics {
  std::int16_t advance = 0;
  std::int16_t left = 0;
  std::int16_t top = 0;
  std::uint16_t x = 0;
  std::uint16_t width = 0;
  std::uint16_t rows = 0;
};

struct GlyphImage {
  std::uint16_t cellHeight = 0;
  std::uint16_t descent = 0;
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  std::array<GlyphMetrics, 256> glyphs{};
  std::vector<std::uint8_t> bits;  // height rows of rowBytes()

  std::size_t rowBytes() const { return (std::size_t(width) + 15) / 16 * 2; }
  bool ink(std::int32_t x, std::int32_t y) const {
    return (bits[std::size_t(y) * rowBytes() + std::size_t(x) / 8] >> (7 - x % 8)) & 1;
  }
};

std::vector<std::uint8_t> encodeGlyphImage(const GlyphImage& image);
// Nothing when the bytes are not a whole, consistent glyph image.
std::optional<GlyphImage> decodeGlyphImage(std::span<const std::uint8_t> bytes);

}  // namespace ondamere::platform
