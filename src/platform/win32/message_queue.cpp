// The message queue of the Windows build, as the render engine's preview pass uses it: thin
// pass-throughs to user32. The rest of window.h comes with the dialog's Windows backend.
// Implements: postMessage, peekMessage, isChild, setTimer, killTimer.
#include <windows.h>

#include "platform/window.h"

namespace ondamere::platform {
namespace {
HWND handle(Window* window) { return reinterpret_cast<HWND>(window); }
}  // namespace

bool postMessage(Window* window, std::uint32_t message, WParam wParam, LParam lParam) {
  return PostMessageA(handle(window), message, wParam, lParam) != 0;
}

bool peekMessage(Message& out, Window* window, std::uint32_t first, std::uint32_t last, Peek mode) {
  MSG m{};
  if (!PeekMessageA(&m, handle(window), first, last, mode == Peek::Remove ? PM_REMOVE : PM_NOREMOVE)) return false;
  out = Message{reinterpret_cast<Window*>(m.hwnd), m.message, m.wParam, m.lParam};
  return true;
}

bool isChild(Window* parent, Window* window) { return IsChild(handle(parent), handle(window)) != 0; }

bool setTimer(Window* window, std::uintptr_t id, std::uint32_t period) {
  return SetTimer(handle(window), id, period, nullptr) != 0;
}

bool killTimer(Window* window, std::uintptr_t id) { return KillTimer(handle(window), id) != 0; }

}  // namespace ondamere::platform
