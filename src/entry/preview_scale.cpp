// SPDX-License-Identifier: MIT
#include "entry/preview_scale.h"

namespace ondamere::host {

float previewScale(Point imageSize) {
  constexpr float kPerPixel = 0.002f;  // 0.0020000000949949026
  // A 16-bit size times a 24-bit constant is exact in double, so each product is rounded to
  // float once, whatever precision the compiler evaluates float expressions in.
  const float a = static_cast<float>(imageSize.h * static_cast<double>(kPerPixel));
  const float b = static_cast<float>(imageSize.v * static_cast<double>(kPerPixel));
  const float s = b > a ? b : a;
  return s < 1.0f ? 1.0f : s;
}

}  // namespace ondamere::host
