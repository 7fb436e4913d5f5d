// SPDX-License-Identifier: MIT
#pragma once
// A piece of the sample photograph, for the lossy outputs: with alpha, transparency rising to the
// right.
#include "host/engine_reference.h"
#include "pictures/image_io.h"

namespace ondamere::test {

inline Picture photograph(int width, int height, int channels) {
  static const cli::Image sample = cli::readPicture(ONDAMERE_SAMPLE_PATH);
  Picture p{width, height, channels, {}};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const std::uint8_t* from = &sample.pixels[(static_cast<std::size_t>(y + 300) * sample.width + x + 400) * 3];
      p.pixels.insert(p.pixels.end(), from, from + 3);
      if (channels == 4) p.pixels.push_back(static_cast<std::uint8_t>(255 - x * 255 / width));
    }
  return p;
}

}  // namespace ondamere::test
