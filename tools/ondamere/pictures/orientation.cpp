// SPDX-License-Identifier: MIT
#include "pictures/orientation.h"

#include <cstring>

namespace ondamere::cli {

Image upright(Image stored, int orientation) {
  if (orientation < 2 || orientation > 8) return stored;
  const bool swaps = orientation >= 5;
  const int w = stored.width, h = stored.height, channels = stored.channels;
  Image shown;
  shown.allocate(swaps ? h : w, swaps ? w : h, channels);
  const std::size_t step = static_cast<std::size_t>(channels);
  for (int y = 0; y < shown.height; ++y) {
    std::uint8_t* to = shown.row(y);
    for (int x = 0; x < shown.width; ++x, to += step) {
      int sx = x, sy = y;  // where the shown pixel (x, y) is stored
      switch (orientation) {
        case 2: sx = w - 1 - x; break;
        case 3: sx = w - 1 - x, sy = h - 1 - y; break;
        case 4: sy = h - 1 - y; break;
        case 5: sx = y, sy = x; break;
        case 6: sx = y, sy = h - 1 - x; break;
        case 7: sx = w - 1 - y, sy = h - 1 - x; break;
        case 8: sx = w - 1 - y, sy = x; break;
      }
      std::memcpy(to, stored.row(sy) + static_cast<std::size_t>(sx) * step, step);
    }
  }
  return shown;
}

}  // namespace ondamere::cli
