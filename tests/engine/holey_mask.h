// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>
#include <vector>

namespace ondamere::test {

// Masks that exercise every carried value: holes, whole masked rows, a masked first column.
inline std::vector<std::uint8_t> holeyMask(int w, int h) {
  std::vector<std::uint8_t> mask(static_cast<std::size_t>(w) * h);
  for (int r = 0; r < h; ++r)
    for (int c = 0; c < w; ++c) {
      std::uint8_t v = static_cast<std::uint8_t>((r * 31 + c * 17) % 256);
      if ((r / 7) % 5 == 2) v = 0;                    // whole masked rows
      if (c == 0 && r % 3 != 0) v = 0;                // first column mostly masked
      if ((r * 13 + c * 7) % 11 == 0) v = 0;          // holes
      if (r >= 64 && r < 140 && c < w / 2) v = 0;     // a masked block across band starts
      if (r < 100 && c >= w - 2 && w > 3) v = 0;      // columns with nothing shaded above a band
      if (r < 100 && c == w - 3 && w > 3) v = r == 10 ? 200 : 0;  // one shaded row above a band
      mask[static_cast<std::size_t>(r) * w + c] = v;
    }
  return mask;
}

}  // namespace ondamere::test
