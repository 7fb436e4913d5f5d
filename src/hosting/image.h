// SPDX-License-Identifier: MIT
#pragma once
// An 8-bit interleaved picture as a host holds it: RGB, RGBA, or one grey channel (masks).
#include <cstddef>
#include <cstdint>
#include <vector>

namespace ondamere::hosting {

struct Image {
  int width = 0;
  int height = 0;
  int channels = 0;  // 1, 3 or 4
  std::vector<std::uint8_t> pixels;  // rows top to bottom, width * channels bytes each

  std::size_t rowBytes() const { return static_cast<std::size_t>(width) * static_cast<std::size_t>(channels); }
  std::uint8_t* row(int r) { return pixels.data() + rowBytes() * static_cast<std::size_t>(r); }
  const std::uint8_t* row(int r) const { return pixels.data() + rowBytes() * static_cast<std::size_t>(r); }
  void allocate(int w, int h, int ch) {
    width = w;
    height = h;
    channels = ch;
    pixels.assign(rowBytes() * static_cast<std::size_t>(h), 0);
  }
};

}  // namespace ondamere::hosting
