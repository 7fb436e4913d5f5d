// SPDX-License-Identifier: MIT
#pragma once
// Double-clicks as Windows makes them: a second press of the same button on the same window,
// within the double-click time and inside the double-click rectangle around the first press,
// arrives as the button's double-click message instead of a press. The press after a double-click
// starts a new sequence. The portable front ends and the Windows script player pass presses through it.
#include <cstdint>

#include "platform/geometry.h"

namespace ondamere::platform {

struct Window;

inline constexpr std::uint32_t kDoubleClickTime = 500;  // milliseconds (GetDoubleClickTime)
inline constexpr std::int32_t kDoubleClickWidth = 4;    // SM_CXDOUBLECLK, centred on the first press
inline constexpr std::int32_t kDoubleClickHeight = 4;   // SM_CYDOUBLECLK

class DoubleClicks {
 public:
  // The message to deliver for a mouse message at `screen` (screen pixels) and `time` (tick count):
  // a press becomes the double-click message when it completes a double-click; anything else stays.
  std::uint32_t classify(std::uint32_t message, const Window* target, Point screen, std::uint32_t time);
  // A destroyed window's press starts nothing (its address may come back with another window).
  void forget(const Window* window) {
    if (window == window_) press_ = 0;
  }

 private:
  std::uint32_t press_ = 0;  // the first press of a possible double-click; 0: none
  const Window* window_ = nullptr;
  Point at_;
  std::uint32_t time_ = 0;
};

}  // namespace ondamere::platform
