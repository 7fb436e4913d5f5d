// SPDX-License-Identifier: MIT
#pragma once
// Frames as the video encoders take them: 4:2:0 with BT.709 coefficients in limited range (16 to
// 235, 240 for chroma). 4:2:0 halves the chroma both ways, so the planes have even sizes: an odd
// picture is padded by repeating its last column or row.
#include <cstdint>
#include <vector>

#include "pictures/image.h"

namespace ondamere::cli {

struct YuvPlanes {
  int width = 0, height = 0;       // the picture's size
  std::vector<std::uint8_t> bytes;  // Y, then Cb, then Cr, each row tight

  int lumaWidth() const { return (width + 1) & ~1; }
  int lumaHeight() const { return (height + 1) & ~1; }
  std::size_t lumaSize() const { return static_cast<std::size_t>(lumaWidth()) * lumaHeight(); }
  std::size_t chromaSize() const { return lumaSize() / 4; }
  std::uint8_t* plane(int i) { return bytes.data() + (i == 0 ? 0 : lumaSize() + (i - 1) * chromaSize()); }
  int stride(int i) const { return i == 0 ? lumaWidth() : lumaWidth() / 2; }
};

// The top left width x height of `frame` (at most its size), a picture with alpha over black.
// Throws std::bad_alloc when the converter cannot be made.
YuvPlanes toYuv420(const Image& frame, int width, int height);

}  // namespace ondamere::cli
