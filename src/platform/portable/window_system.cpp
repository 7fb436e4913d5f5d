// SPDX-License-Identifier: MIT
// The portable window system's state and what its parts share.
#include "platform/portable/window_system.h"

#include <algorithm>

namespace ondamere::platform {

WindowSystem& windowSystem() {
  static WindowSystem system;
  return system;
}

bool alive(const Window* w) { return w && windowSystem().alive.count(w) != 0; }

Window* topLevelOf(Window* w) {
  while (w && w->parent) w = w->parent;
  return w;
}

bool isDescendant(const Window* ancestor, const Window* w) {
  for (const Window* p = w ? w->parent : nullptr; p; p = p->parent)
    if (p == ancestor) return true;
  return false;
}

std::vector<Window*> topLevelsByStacking() {
  std::vector<Window*> tops;
  for (auto& w : windowSystem().windows)
    if (!w->parent && w->visible) tops.push_back(w.get());
  std::sort(tops.begin(), tops.end(), [](Window* a, Window* b) { return a->order < b->order; });
  return tops;
}

Point clientOrigin(const Window* w) {
  if (w->parent) {
    const Point p = clientOrigin(w->parent);
    return {p.x + w->frame.left + w->border, p.y + w->frame.top + w->border};
  }
  return {w->frame.left + w->border, w->frame.top + w->border};
}

std::intptr_t deliver(Window* w, std::uint32_t message, WParam wParam, LParam lParam) {
  if (!alive(w)) return 0;
  if (w->control) return w->control->handle(w, message, wParam, lParam);
  std::intptr_t handled = w->proc ? w->proc(w, message, wParam, lParam) : 0;
  if (!handled && message == msg::setCursor && alive(w)) setCursor(arrowCursor());
  return handled;
}

void resizePixels(Window* w) {
  if (w->parent) return;
  const std::int32_t width = std::max(0, w->clientWidth());
  const std::int32_t height = std::max(0, w->clientHeight());
  if (width == w->pixels.width && height == w->pixels.height) return;
  Image resized(width, height, kDialogFace);
  for (std::int32_t y = 0; y < std::min(height, w->pixels.height); ++y)
    for (std::int32_t x = 0; x < std::min(width, w->pixels.width); ++x) resized.at(x, y) = w->pixels.at(x, y);
  w->pixels.width = width;
  w->pixels.height = height;
  w->pixels.pixels = std::move(resized.pixels);
  noteScreenChanged();
}

}  // namespace ondamere::platform
