// SPDX-License-Identifier: MIT
#include "platform/portable/window_placement.h"

#include <algorithm>

namespace ondamere::platform {

WindowPlacement placeWindow(Size view, const Rect& workArea, const FrameExtents& frame, double dotsPerInch,
                            std::int32_t requestedScale) {
  constexpr std::int32_t kMostScale = 8;
  const std::int32_t extraWidth = frame.left + frame.right, extraHeight = frame.top + frame.bottom;
  auto fits = [&](std::int32_t s) {
    return std::int64_t(view.width) * s + extraWidth <= workArea.width() &&
           std::int64_t(view.height) * s + extraHeight <= workArea.height();
  };
  const double density = dotsPerInch > 0 ? std::min(dotsPerInch / 96.0, double(kMostScale)) : 1.0;
  std::int32_t scale = std::clamp(requestedScale > 0 ? requestedScale : std::int32_t(density), 1, kMostScale);
  while (scale > 1 && !fits(scale)) --scale;
  const std::int32_t width = view.width * scale + extraWidth, height = view.height * scale + extraHeight;
  const std::int32_t left = workArea.left + std::max(0, (workArea.width() - width) / 2);
  const std::int32_t top = workArea.top + std::max(0, (workArea.height() - height) / 2);
  return {scale, {left + frame.left, top + frame.top}};
}

}  // namespace ondamere::platform
