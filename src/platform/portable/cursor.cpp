// SPDX-License-Identifier: MIT
// Cursors of the portable backend: .cur resources decoded into pixels the front end can show.
// Implements: loadCursor, arrowCursor, setCursor, currentCursor.
#include <map>
#include <memory>
#include <string>

#include "platform/portable/cursor_types.h"
#include "platform/resources.h"
#include "platform/window.h"

namespace ondamere::platform {
namespace {
std::uint32_t read32(const std::uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24); }
std::uint16_t read16(const std::uint8_t* p) { return std::uint16_t(p[0] | (p[1] << 8)); }

Cursor*& current() {
  static Cursor* cursor = nullptr;
  return cursor;
}
}  // namespace

std::optional<Cursor> decodeCursorFile(std::span<const std::uint8_t> b) {
  if (b.size() < 22 || read16(&b[0]) != 0 || read16(&b[2]) != 2 || read16(&b[4]) < 1) return std::nullopt;
  Cursor c;
  c.hotSpot = {read16(&b[10]), read16(&b[12])};
  const std::uint32_t size = read32(&b[14]);
  const std::uint32_t offset = read32(&b[18]);
  if (offset > b.size() || size > b.size() - offset || size < 40) return std::nullopt;
  const std::uint8_t* h = &b[offset];
  const std::int32_t width = std::int32_t(read32(h + 4));
  const std::int32_t height = std::int32_t(read32(h + 8)) / 2;  // the image and its mask
  const std::uint16_t bits = read16(h + 14);
  const std::uint32_t headerSize = read32(h);
  if (width <= 0 || width > 256 || height <= 0 || height > 256 || (bits != 1 && bits != 24 && bits != 32))
    return std::nullopt;
  const std::size_t palette = bits == 1 ? 2 * 4 : 0;
  const std::size_t colorStride = ((std::size_t(width) * bits + 31) / 32) * 4;
  const std::size_t maskStride = ((std::size_t(width) + 31) / 32) * 4;
  const std::size_t colorStart = headerSize + palette;
  const std::size_t maskStart = colorStart + colorStride * height;
  if (maskStart + maskStride * height > size) return std::nullopt;
  c.width = width;
  c.height = height;
  c.argb.resize(std::size_t(width) * height);
  for (std::int32_t row = 0; row < height; ++row) {
    const std::int32_t y = height - 1 - row;  // bottom-up
    const std::uint8_t* color = h + colorStart + row * colorStride;
    const std::uint8_t* mask = h + maskStart + row * maskStride;
    for (std::int32_t x = 0; x < width; ++x) {
      const bool hidden = (mask[x / 8] >> (7 - x % 8)) & 1;
      std::uint32_t argb = 0;
      if (bits == 1) {
        const int index = (color[x / 8] >> (7 - x % 8)) & 1;
        const std::uint8_t* entry = h + headerSize + 4 * index;
        argb = 0xFF000000u | (std::uint32_t(entry[2]) << 16) | (std::uint32_t(entry[1]) << 8) | entry[0];
      } else {
        const std::uint8_t* p = color + x * (bits / 8);
        const std::uint32_t alpha = bits == 32 ? p[3] : 0xFF;
        argb = (alpha << 24) | (std::uint32_t(p[2]) << 16) | (std::uint32_t(p[1]) << 8) | p[0];
      }
      c.argb[std::size_t(y) * width + x] = hidden && bits != 32 ? 0 : argb;
    }
  }
  return c;
}

Cursor* loadCursor(Module*, std::uint16_t id) {
  static std::map<std::uint16_t, std::unique_ptr<Cursor>> loaded;
  auto& slot = loaded[id];
  if (!slot) {
    auto bytes = loadResource("CURSOR", std::to_string(id));
    if (auto cursor = decodeCursorFile(bytes)) slot = std::make_unique<Cursor>(std::move(*cursor));
  }
  return slot.get();
}

Cursor* arrowCursor() {
  static Cursor arrow;
  return &arrow;
}

Cursor* setCursor(Cursor* cursor) {
  Cursor* previous = current();
  current() = cursor;
  return previous;
}

Cursor* currentCursor() { return current() ? current() : arrowCursor(); }

}  // namespace ondamere::platform
