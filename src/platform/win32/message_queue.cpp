// The message queue and timers of the Windows build: thin pass-throughs to user32.
// Implements: postMessage, sendMessage, peekMessage, isChild, setTimer, killTimer.
#include "platform/win32/handles.h"

namespace ondamere::platform {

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
  return SetTimer(hwnd(window), id, period, nullptr) != 0;
}

bool killTimer(Window* window, std::uintptr_t id) { return KillTimer(hwnd(window), id) != 0; }

}  // namespace ondamere::platform
