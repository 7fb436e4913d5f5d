// SPDX-License-Identifier: MIT
#pragma once
// Geometry shared by the controls: mouse positions from a message, rectangles from a corner and a
// size, the inclusive hit test, and the rectangle of a dialog's child window.
#include <cstdint>

#include "platform/geometry.h"
#include "platform/window.h"

namespace ondamere {

// x from the low 16 bits of lParam, y from the high 16 bits, both unsigned.
inline platform::Point mousePosition(platform::LParam lParam) {
  return {platform::lowWord(std::uintptr_t(lParam)), platform::highWord(std::uintptr_t(lParam))};
}

// (x, y, x + w, y + h), each argument taken as a signed 16-bit number.
inline platform::Rect rectFromSize(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  const std::int32_t sx = std::int16_t(x), sy = std::int16_t(y), sw = std::int16_t(w), sh = std::int16_t(h);
  return {sx, sy, sx + sw, sy + sh};
}

// left <= x <= right and top <= y <= bottom.
inline bool inside(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom,
                   platform::LParam lParam) {
  const platform::Point p = mousePosition(lParam);
  return left <= p.x && p.x <= right && top <= p.y && p.y <= bottom;
}
// The same test on a rectangle: its right and bottom edges count.
inline bool inside(const platform::Rect& r, platform::LParam lParam) {
  return inside(r.left, r.top, r.right, r.bottom, lParam);
}

// The child window `itemId` of the dialog in the dialog's client pixels; empty when there is none.
inline platform::Rect dialogItemRect(platform::Window* window, std::uint16_t itemId) {
  platform::Window* item = platform::dialogItem(window, itemId);
  if (!item) return {};
  const platform::Rect r = platform::windowRect(item);
  const platform::Point topLeft = platform::screenToClient(window, {r.left, r.top});
  const platform::Point bottomRight = platform::screenToClient(window, {r.right, r.bottom});
  return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

}  // namespace ondamere
