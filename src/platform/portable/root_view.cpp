// SPDX-License-Identifier: MIT
// What front ends call: the root view they show, and the input they deliver into it.
// Implements: rootWindow, composeView, injectMouse, injectWheel, injectKey, injectText,
// injectClose, keyHeld.
#include "platform/clock.h"
#include "platform/portable/front_end.h"
#include "platform/portable/window_system.h"

namespace ondamere::platform {
namespace {

constexpr Color kBorderColor = rgb(84, 64, 48);

Window* hitTest(Point screen) {
  auto tops = topLevelsByStacking();
  for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
    Window* top = *it;
    if (!top->frame.contains(screen)) continue;
    const Point origin = clientOrigin(top);
    for (auto c = top->children.rbegin(); c != top->children.rend(); ++c)
      if ((*c)->visible && (*c)->frame.contains({screen.x - origin.x, screen.y - origin.y})) return *c;
    return top;
  }
  return nullptr;
}

void drawFrame(Image& view, Rect r) {
  for (std::int32_t x = r.left; x < r.right; ++x)
    for (std::int32_t y : {r.top, r.bottom - 1})
      if (view.contains(x, y)) view.at(x, y) = kBorderColor;
  for (std::int32_t y = r.top; y < r.bottom; ++y)
    for (std::int32_t x : {r.left, r.right - 1})
      if (view.contains(x, y)) view.at(x, y) = kBorderColor;
}

Window* activeDialog() {
  auto tops = topLevelsByStacking();
  for (auto it = tops.rbegin(); it != tops.rend(); ++it)
    if ((*it)->enabled && (*it)->proc) return *it;
  return nullptr;
}

Window* keyTarget() {
  Window* dialog = activeDialog();
  Window* focus = focusWindow();
  return focus && topLevelOf(focus) == dialog ? focus : dialog;
}

}  // namespace

Window* rootWindow() {
  auto tops = topLevelsByStacking();
  return tops.empty() ? nullptr : tops.front();
}

Image composeView() {
  Window* root = rootWindow();
  if (!root) return {};
  Image view = root->pixels;
  const Point rootOrigin = clientOrigin(root);
  for (Window* top : topLevelsByStacking()) {
    const Point origin = clientOrigin(top);
    const Point at{origin.x - rootOrigin.x, origin.y - rootOrigin.y};
    if (top != root) {
      for (std::int32_t y = 0; y < top->pixels.height; ++y)
        for (std::int32_t x = 0; x < top->pixels.width; ++x)
          if (view.contains(at.x + x, at.y + y)) view.at(at.x + x, at.y + y) = top->pixels.at(x, y);
      if (top->border) drawFrame(view, top->frame.offset(-rootOrigin.x, -rootOrigin.y));
    }
    for (Window* c : top->children)
      if (c->visible && c->control) c->control->draw(c, view, {at.x + c->frame.left, at.y + c->frame.top});
  }
  if (Window* c = mouseCapture(); c && c->control) {  // an open list lies above everything
    const Point origin = clientOrigin(c);
    c->control->drawOverlay(c, view, {origin.x - rootOrigin.x, origin.y - rootOrigin.y});
  }
  return view;
}

void injectMouse(std::uint32_t message, Point position, WParam keys) {
  Window* root = rootWindow();
  if (!root) return;
  const Point screen = clientToScreen(root, position);
  Window* target = mouseCapture();
  if (!target) target = hitTest(screen);
  if (!target) return;
  Window* top = topLevelOf(target);
  if (!mouseCapture() && (!top->enabled || !target->enabled)) {
    const Window* hit = top->enabled ? target : top;
    sendMessage(const_cast<Window*>(hit), msg::setCursor, reinterpret_cast<WParam>(hit),
                LParam(makeWParam(std::uint16_t(kHitError), std::uint16_t(message))));
    return;
  }
  sendMessage(target, msg::setCursor, reinterpret_cast<WParam>(target),
              LParam(makeWParam(std::uint16_t(kHitClient), std::uint16_t(message))));
  if (!alive(target)) return;
  const std::uint32_t delivered = windowSystem().doubleClicks.classify(message, target, screen, tickCount());
  const Point client = screenToClient(target, screen);
  postMessage(target, delivered, keys, pointToLParam(client.x, client.y));
}

void injectWheel(std::int32_t delta, Point position, WParam keys) {
  Window* root = rootWindow();
  if (!root) return;
  const Point screen = clientToScreen(root, position);
  Window* target = mouseCapture() ? mouseCapture() : hitTest(screen);
  if (!target || !target->control) return;
  postMessage(target, msg::mouseWheel, makeWParam(std::uint16_t(keys), std::uint16_t(std::int16_t(delta))),
              pointToLParam(screen.x, screen.y));
}

void injectKey(WParam virtualKey, WParam modifiers) {
  windowSystem().keyModifiers = modifiers;
  if (Window* target = keyTarget()) postMessage(target, msg::keyDown, virtualKey, 1);
}

bool keyHeld(WParam virtualKey) {
  const WParam held = windowSystem().keyModifiers;
  if (virtualKey == key::shift) return held & mouseKey::shift;
  if (virtualKey == key::control) return held & mouseKey::control;
  return false;
}

void injectText(std::string_view text) {
  if (Window* target = keyTarget())
    for (char c : text) postMessage(target, msg::character, WParam(static_cast<unsigned char>(c)), 1);
}

void injectClose() {
  if (Window* dialog = activeDialog()) postMessage(dialog, msg::command, kIdCancel, 0);
}

}  // namespace ondamere::platform
