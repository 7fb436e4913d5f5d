// SPDX-License-Identifier: MIT
// The message queue and timers of the Windows build: thin pass-throughs to user32. While the
// virtual clock runs (a scripted run) timers keep its time instead, as the portable backend's do:
// they are noted here and their messages posted when they are due (postDueTimers), so a script's
// pictures do not depend on the machine's speed.
// Implements: postMessage, sendMessage, peekMessage, isChild, setTimer, killTimer, postDueTimers.
#include <algorithm>
#include <vector>

#include "platform/clock.h"
#include "platform/virtual_clock.h"
#include "platform/win32/handles.h"
#include "platform/win32/virtual_timers.h"

namespace ondamere::platform {
namespace {
struct VirtualTimer {
  HWND window;
  std::uintptr_t id;
  std::uint32_t period;
  std::uint32_t due;
};
std::vector<VirtualTimer>& virtualTimers() {
  static std::vector<VirtualTimer> timers;
  return timers;
}
bool forgetVirtualTimer(HWND window, std::uintptr_t id) {
  return std::erase_if(virtualTimers(), [&](const VirtualTimer& t) { return t.window == window && t.id == id; }) > 0;
}
}  // namespace

bool postMessage(Window* window, std::uint32_t message, WParam wParam, LParam lParam) {
  return PostMessageA(hwnd(window), message, wParam, lParam) != 0;
}

std::intptr_t sendMessage(Window* window, std::uint32_t message, WParam wParam, LParam lParam) {
  return SendMessageA(hwnd(window), message, wParam, lParam);
}

bool peekMessage(Message& out, Window* window, std::uint32_t first, std::uint32_t last, Peek mode) {
  MSG m{};
  if (!PeekMessageA(&m, hwnd(window), first, last, mode == Peek::Remove ? PM_REMOVE : PM_NOREMOVE)) return false;
  out = Message{windowOf(m.hwnd), m.message, m.wParam, m.lParam};
  return true;
}

bool isChild(Window* parent, Window* window) { return IsChild(hwnd(parent), hwnd(window)) != 0; }

bool setTimer(Window* window, std::uintptr_t id, std::uint32_t period) {
  if (!virtualClockOn()) return SetTimer(hwnd(window), id, period, nullptr) != 0;
  if (!IsWindow(hwnd(window))) return false;
  forgetVirtualTimer(hwnd(window), id);
  virtualTimers().push_back({hwnd(window), id, period, tickCount() + period});
  return true;
}

bool killTimer(Window* window, std::uintptr_t id) {
  return forgetVirtualTimer(hwnd(window), id) || KillTimer(hwnd(window), id) != 0;
}

bool postDueTimers() {
  std::erase_if(virtualTimers(), [](const VirtualTimer& t) { return !IsWindow(t.window); });
  const std::uint32_t now = tickCount();
  bool posted = false;
  for (VirtualTimer& t : virtualTimers())
    if (std::int32_t(now - t.due) >= 0) {
      posted |= PostMessageA(t.window, WM_TIMER, t.id, 0) != 0;
      t.due = now + t.period;
    }
  return posted;
}

}  // namespace ondamere::platform
