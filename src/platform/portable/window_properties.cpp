// SPDX-License-Identifier: MIT
// What a portable window is and shows: its place, text, enabled state, focus and painting.
// Implements: windowRect, clientRect, clientToScreen, screenToClient, setWindowPos, dialogItem,
// dialogItemId, parentWindow, setWindowText, windowText, enableWindow, isWindowEnabled, setFocus,
// focusWindow, invalidate, beginPaint, endPaint, windowCanvas, releaseCanvas, screenSize,
// showNow.
#include <algorithm>

#include "platform/portable/front_end.h"
#include "platform/portable/window_system.h"

namespace ondamere::platform {
namespace {
constexpr std::uint32_t kSetFocusMessage = 0x0007;   // WM_SETFOCUS
constexpr std::uint32_t kKillFocusMessage = 0x0008;  // WM_KILLFOCUS
}  // namespace

// ---- geometry and state

Rect windowRect(Window* window) {
  if (!alive(window)) return {};
  if (!window->parent) return window->frame;
  const Point origin = clientOrigin(window->parent);
  return window->frame.offset(origin.x, origin.y);
}

Rect clientRect(Window* window) {
  if (!alive(window)) return {};
  return {0, 0, std::max(0, window->clientWidth()), std::max(0, window->clientHeight())};
}

Point clientToScreen(Window* window, Point p) {
  if (!alive(window)) return p;
  const Point origin = clientOrigin(window);
  return {p.x + origin.x, p.y + origin.y};
}

Point screenToClient(Window* window, Point p) {
  if (!alive(window)) return p;
  const Point origin = clientOrigin(window);
  return {p.x - origin.x, p.y - origin.y};
}

bool setWindowPos(Window* window, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                  std::uint32_t flags) {
  if (!alive(window)) return false;
  Rect& f = window->frame;
  if (!(flags & position::noMove)) f = f.offset(x - f.left, y - f.top);
  if (!(flags & position::noSize)) {
    if (window->control && window->control->fixedHeight() > 0) height = window->control->fixedHeight();
    f.right = f.left + std::max(0, width);
    f.bottom = f.top + std::max(0, height);
  }
  resizePixels(window);
  if (!(flags & position::noRedraw)) invalidate(topLevelOf(window), nullptr);
  noteScreenChanged();
  return true;
}

Window* dialogItem(Window* dialog, std::uint16_t id) {
  if (!alive(dialog)) return nullptr;
  for (Window* c : dialog->children)
    if (c->id == id) return c;
  return nullptr;
}

std::uint16_t dialogItemId(Window* window) { return alive(window) ? window->id : 0; }

Window* parentWindow(Window* window) {
  if (!alive(window)) return nullptr;
  return window->parent ? window->parent : window->owner;
}

void setWindowText(Window* window, std::string_view text) {
  if (!alive(window)) return;
  window->text = std::string(text);
  if (window->control) window->control->handle(window, 0x000C /* WM_SETTEXT */, 0, 0);
  noteScreenChanged();
}

std::string windowText(Window* window) { return alive(window) ? window->text : std::string(); }

bool enableWindow(Window* window, bool enable) {
  if (!alive(window)) return false;
  const bool wasDisabled = !window->enabled;
  window->enabled = enable;
  return wasDisabled;
}

bool isWindowEnabled(Window* window) { return alive(window) && window->enabled; }

void setFocus(Window* window) {
  WindowSystem& s = windowSystem();
  if (window && !alive(window)) return;
  Window* old = s.focus;
  if (old == window) return;
  s.focus = window;
  if (alive(old)) deliver(old, kKillFocusMessage, reinterpret_cast<WParam>(window), 0);
  if (alive(window)) deliver(window, kSetFocusMessage, reinterpret_cast<WParam>(old), 0);
  noteScreenChanged();
}

Window* focusWindow() { return alive(windowSystem().focus) ? windowSystem().focus : nullptr; }

void setMouseCapture(Window* window) { windowSystem().capture = alive(window) ? window : nullptr; }
Window* mouseCapture() { return alive(windowSystem().capture) ? windowSystem().capture : nullptr; }

// ---- painting

void invalidate(Window* window, const Rect* rect) {
  Window* top = topLevelOf(window);
  if (!alive(top)) return;
  const Rect all = clientRect(top);
  top->update = unionOf(top->update, rect ? intersection(*rect, all) : all);
}

Canvas* beginPaint(Window* window, PaintRecord& record) {
  record.update = alive(window) ? window->update : Rect{};
  if (alive(window)) window->update = {};
  record.canvas = windowCanvas(window);
  return record.canvas;
}

// A paint may write the window's pixels directly, past the canvas functions: what it drew is shown.
void endPaint(Window* window, PaintRecord& record) {
  if (record.canvas) noteScreenChanged();
  releaseCanvas(window, record.canvas);
  record.canvas = nullptr;
}

Canvas* windowCanvas(Window* window) {
  if (!alive(window)) return nullptr;
  auto* canvas = new Canvas;
  canvas->window = window;
  canvas->target = window->parent ? nullptr : &window->pixels;
  return canvas;
}

void releaseCanvas(Window*, Canvas* canvas) { delete canvas; }

Size screenSize() { return frontEnd().screenSize(); }

void showNow() { frontEnd().showNow(); }

}  // namespace ondamere::platform
