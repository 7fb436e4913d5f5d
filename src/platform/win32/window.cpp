// SPDX-License-Identifier: MIT
// Windows of the Windows build: geometry, text, state, focus, painting and the screen, each one
// user32 call.
// Implements: windowRect, clientRect, clientToScreen, screenToClient, setWindowPos, dialogItem,
// dialogItemId, parentWindow, setWindowText, windowText, enableWindow, isWindowEnabled, setFocus,
// focusWindow, keyHeld, invalidate, beginPaint, endPaint, showNow, screenSize, isWindow, destroyWindow.
#include <vector>

#include "platform/win32/handles.h"

namespace ondamere::platform {
namespace {
Rect rectOf(const RECT& r) { return {r.left, r.top, r.right, r.bottom}; }

// The system's paint structure lives in the record's reserved room.
static_assert(sizeof(PAINTSTRUCT) <= sizeof(PaintRecord::system));
PAINTSTRUCT& paintStructure(PaintRecord& record) { return *reinterpret_cast<PAINTSTRUCT*>(record.system); }
}  // namespace

Rect windowRect(Window* window) {
  RECT r{};
  return GetWindowRect(hwnd(window), &r) ? rectOf(r) : Rect{};
}

Rect clientRect(Window* window) {
  RECT r{};
  return GetClientRect(hwnd(window), &r) ? rectOf(r) : Rect{};
}

Point clientToScreen(Window* window, Point p) {
  POINT point{p.x, p.y};
  ClientToScreen(hwnd(window), &point);
  return {point.x, point.y};
}

Point screenToClient(Window* window, Point p) {
  POINT point{p.x, p.y};
  ScreenToClient(hwnd(window), &point);
  return {point.x, point.y};
}

bool setWindowPos(Window* window, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                  std::uint32_t flags) {
  return SetWindowPos(hwnd(window), nullptr, x, y, width, height, flags) != 0;
}

Window* dialogItem(Window* dialog, std::uint16_t id) { return windowOf(GetDlgItem(hwnd(dialog), id)); }

std::uint16_t dialogItemId(Window* window) { return std::uint16_t(GetDlgCtrlID(hwnd(window))); }

Window* parentWindow(Window* window) { return windowOf(GetParent(hwnd(window))); }

void setWindowText(Window* window, std::string_view text) { SetWindowTextA(hwnd(window), std::string(text).c_str()); }

std::string windowText(Window* window) {
  std::vector<char> text(std::size_t(GetWindowTextLengthA(hwnd(window))) + 1);
  const int length = GetWindowTextA(hwnd(window), text.data(), int(text.size()));
  return std::string(text.data(), std::size_t(length > 0 ? length : 0));
}

bool enableWindow(Window* window, bool enable) { return EnableWindow(hwnd(window), enable) != 0; }

bool isWindowEnabled(Window* window) { return IsWindowEnabled(hwnd(window)) != 0; }

void setFocus(Window* window) { SetFocus(hwnd(window)); }

Window* focusWindow() { return windowOf(GetFocus()); }

bool keyHeld(WParam virtualKey) { return GetKeyState(int(virtualKey)) < 0; }

bool isWindow(Window* window) { return window && IsWindow(hwnd(window)); }

Window* hostWindow(std::intptr_t handle) { return reinterpret_cast<Window*>(handle); }

void destroyWindow(Window* window) { DestroyWindow(hwnd(window)); }

void invalidate(Window* window, const Rect* rect) {
  const RECT r = rect ? RECT{rect->left, rect->top, rect->right, rect->bottom} : RECT{};
  InvalidateRect(hwnd(window), rect ? &r : nullptr, FALSE);
}

Canvas* beginPaint(Window* window, PaintRecord& record) {
  PAINTSTRUCT& paint = paintStructure(record);
  record.canvas = canvasOf(BeginPaint(hwnd(window), &paint));
  record.update = rectOf(paint.rcPaint);
  return record.canvas;
}

void endPaint(Window* window, PaintRecord& record) {
  EndPaint(hwnd(window), &paintStructure(record));
  record.canvas = nullptr;
}

void showNow() { GdiFlush(); }  // the host's dialog loop paints our windows too

Size screenSize() {
  HDC screen = GetDC(nullptr);
  const Size size{GetDeviceCaps(screen, HORZRES), GetDeviceCaps(screen, VERTRES)};
  ReleaseDC(nullptr, screen);
  return size;
}

}  // namespace ondamere::platform
