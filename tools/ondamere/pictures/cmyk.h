// SPDX-License-Identifier: MIT
#pragma once
// CMYK pictures (print JPEGs) made RGB for the filter, through their colour profile.
#include <cstdint>
#include <vector>

#include "pictures/image.h"

namespace ondamere::cli {

struct RgbFromCmyk {
  Image image;                      // 8-bit RGB
  std::vector<std::uint8_t> sRgb;   // the profile of its values (sRGB); empty when IN had none
};

// `cmyk` (4 channels; `inverted` as Adobe's files store them) through `profile` into sRGB with
// LittleCMS (relative colorimetric); without a profile (or with one LittleCMS cannot use), by the plain complement, and
// the picture stays without one. Throws only std::bad_alloc.
RgbFromCmyk rgbFromCmyk(const Image& cmyk, const std::vector<std::uint8_t>& profile, bool inverted);

}  // namespace ondamere::cli
