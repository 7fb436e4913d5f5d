// SPDX-License-Identifier: MIT
#include "platform/portable/bitmap_file.h"

namespace ondamere::platform {
namespace {
std::uint32_t read32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t read16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }
void put32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}
void put16(std::vector<std::uint8_t>& out, std::uint16_t v) {
  out.push_back(std::uint8_t(v));
  out.push_back(std::uint8_t(v >> 8));
}
}  // namespace

std::optional<Image> decodeBmp(std::span<const std::uint8_t> bytes) {
  if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M') return std::nullopt;
  const std::uint32_t dataOffset = read32(&bytes[10]);
  const std::uint32_t headerSize = read32(&bytes[14]);
  if (headerSize < 40) return std::nullopt;
  const std::int32_t width = std::int32_t(read32(&bytes[18]));
  const std::int32_t rawHeight = std::int32_t(read32(&bytes[22]));
  const std::uint16_t bits = read16(&bytes[28]);
  const std::uint32_t compression = read32(&bytes[30]);
  if (width <= 0 || width > 16384 || rawHeight == 0 || rawHeight < -16384 || rawHeight > 16384) return std::nullopt;
  if ((bits != 24 && bits != 32) || (compression != 0 && !(compression == 3 && bits == 32))) return std::nullopt;
  const std::int32_t height = rawHeight < 0 ? -rawHeight : rawHeight;
  const std::size_t bytesPerPixel = bits / 8;
  const std::size_t stride = (width * bytesPerPixel + 3) & ~std::size_t(3);
  if (dataOffset > bytes.size() || (bytes.size() - dataOffset) / stride < std::size_t(height)) return std::nullopt;
  Image image(width, height);
  for (std::int32_t row = 0; row < height; ++row) {
    const std::uint8_t* src = bytes.data() + dataOffset + row * stride;
    const std::int32_t y = rawHeight < 0 ? row : height - 1 - row;
    for (std::int32_t x = 0; x < width; ++x, src += bytesPerPixel) image.at(x, y) = rgb(src[2], src[1], src[0]);
  }
  return image;
}

std::vector<std::uint8_t> encodeBmp(const Image& image) {
  const std::size_t stride = (std::size_t(image.width) * 3 + 3) & ~std::size_t(3);
  const std::uint32_t dataSize = std::uint32_t(stride * image.height);
  std::vector<std::uint8_t> out;
  out.reserve(54 + dataSize);
  out.push_back('B');
  out.push_back('M');
  put32(out, 54 + dataSize);
  put32(out, 0);
  put32(out, 54);
  put32(out, 40);
  put32(out, std::uint32_t(image.width));
  put32(out, std::uint32_t(image.height));
  put16(out, 1);
  put16(out, 24);
  put32(out, 0);
  put32(out, dataSize);
  put32(out, 2835);  // 72 dpi
  put32(out, 2835);
  put32(out, 0);
  put32(out, 0);
  for (std::int32_t y = image.height - 1; y >= 0; --y) {
    for (std::int32_t x = 0; x < image.width; ++x) {
      const Color c = image.at(x, y);
      out.push_back(blueOf(c));
      out.push_back(greenOf(c));
      out.push_back(redOf(c));
    }
    for (std::size_t pad = std::size_t(image.width) * 3; pad < stride; ++pad) out.push_back(0);
  }
  return out;
}

}  // namespace ondamere::platform
