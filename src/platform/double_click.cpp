// SPDX-License-Identifier: MIT
// Implements: DoubleClicks (double_click.h).
#include "platform/double_click.h"

#include <cstdlib>

#include "platform/window.h"

namespace ondamere::platform {
namespace {
bool isPress(std::uint32_t message) {
  return message == msg::leftButtonDown || message == msg::rightButtonDown || message == msg::middleButtonDown;
}
bool isDoubleClick(std::uint32_t message) {
  return message == msg::leftButtonDoubleClick || message == msg::rightButtonDoubleClick ||
         message == msg::middleButtonDoubleClick;
}
}  // namespace

std::uint32_t DoubleClicks::classify(std::uint32_t message, const Window* target, Point screen, std::uint32_t time) {
  if (isDoubleClick(message)) {  // given as such (a scripted double-click): the sequence is complete
    press_ = 0;
    return message;
  }
  if (!isPress(message)) return message;
  const bool second = message == press_ && target == window_ && time - time_ < kDoubleClickTime &&
                      std::abs(screen.x - at_.x) <= kDoubleClickWidth / 2 &&
                      std::abs(screen.y - at_.y) <= kDoubleClickHeight / 2;
  if (second) {
    press_ = 0;
    return message + 2;  // down, up and double-click follow each other for every button
  }
  press_ = message;
  window_ = target;
  at_ = screen;
  time_ = time;
  return message;
}

}  // namespace ondamere::platform
