// SPDX-License-Identifier: MIT
#include "platform/glyph_image.h"

#include <cstring>

namespace ondamere::platform {
namespace {
constexpr char kMagic[4] = {'O', 'G', 'I', '1'};
constexpr std::size_t kHeaderSize = 4 + 4 * 2;
constexpr std::size_t kEntrySize = 6 * 2;

void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(std::uint8_t(v));
  out.push_back(std::uint8_t(v >> 8));
}
std::uint16_t get16(const std::uint8_t* p) { return std::uint16_t(p[0] | p[1] << 8); }
}  // namespace

std::vector<std::uint8_t> encodeGlyphImage(const GlyphImage& image) {
  std::vector<std::uint8_t> out(kMagic, kMagic + 4);
  for (std::uint16_t v : {image.cellHeight, image.descent, image.width, image.height}) put16(out, v);
  for (const GlyphMetrics& g : image.glyphs)
    for (std::uint16_t v : {std::uint16_t(g.advance), std::uint16_t(g.left), std::uint16_t(g.top), g.x, g.width, g.rows})
      put16(out, v);
  out.insert(out.end(), image.bits.begin(), image.bits.end());
  return out;
}

std::optional<GlyphImage> decodeGlyphImage(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < kHeaderSize + 256 * kEntrySize || std::memcmp(bytes.data(), kMagic, 4) != 0) return std::nullopt;
  GlyphImage image;
  const std::uint8_t* p = bytes.data() + 4;
  image.cellHeight = get16(p);
  image.descent = get16(p + 2);
  image.width = get16(p + 4);
  image.height = get16(p + 6);
  p = bytes.data() + kHeaderSize;
  for (GlyphMetrics& g : image.glyphs) {
    g = {std::int16_t(get16(p)), std::int16_t(get16(p + 2)), std::int16_t(get16(p + 4)), get16(p + 6),
         get16(p + 8), get16(p + 10)};
    if (g.x + g.width > image.width || g.rows > image.height) return std::nullopt;
    p += kEntrySize;
  }
  const std::size_t size = image.rowBytes() * image.height;
  if (bytes.size() - kHeaderSize - 256 * kEntrySize != size) return std::nullopt;
  image.bits.assign(p, p + size);
  return image;
}

}  // namespace ondamere::platform
