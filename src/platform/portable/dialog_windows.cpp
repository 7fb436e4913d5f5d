// SPDX-License-Identifier: MIT
// Dialogs of the portable window system: made from templates, run modally or modeless, destroyed.
// Implements: dialogBox, dialogBoxIndirect, createDialog, endDialog, destroyWindow, isWindow,
// hostWindow, nativeOwner.
#include <algorithm>

#include "platform/portable/dialog_template_parser.h"
#include "platform/portable/front_end.h"
#include "platform/portable/system_control_factory.h"
#include "platform/portable/window_system.h"
#include "platform/resources.h"

namespace ondamere::platform {
namespace {

Window* addWindow(std::unique_ptr<Window> w) {
  Window* raw = w.get();
  windowSystem().windows.push_back(std::move(w));
  windowSystem().alive.insert(raw);
  return raw;
}

// Dialog units to pixels, rounded as MapDialogRect rounds (MulDiv): 49 units of height are 80 pixels.
std::int32_t unitsX(std::int32_t units) {
  return (2 * units * kBaseUnitX + (units < 0 ? -4 : 4)) / 8;
}
std::int32_t unitsY(std::int32_t units) {
  return (2 * units * kBaseUnitY + (units < 0 ? -8 : 8)) / 16;
}

Rect itemFrame(const DialogItem& item) {
  const std::int32_t x = unitsX(item.x), y = unitsY(item.y);
  return {x, y, x + unitsX(item.width), y + unitsY(item.height)};
}

Window* createDialogWindow(const DialogTemplate& dialog, Window* owner, DialogProc proc, LParam param) {
  if (owner && !alive(owner)) owner = nullptr;
  auto w = std::make_unique<Window>();
  w->owner = topLevelOf(owner);
  w->style = dialog.style;
  w->proc = proc;
  w->text = dialog.title;
  // A caption is shown by the front end (or not at all); a bare border or modal frame is drawn as one pixel.
  const bool captioned = (dialog.style & style::caption) == style::caption;
  const bool framed = (dialog.style & (style::border | style::modalFrame)) && !captioned;
  w->border = framed ? 1 : 0;
  const std::int32_t width = unitsX(dialog.width) + 2 * w->border;
  const std::int32_t height = unitsY(dialog.height) + 2 * w->border;
  Point at{unitsX(dialog.x), unitsY(dialog.y)};
  Rect around = w->owner && !w->owner->nativeHandle ? w->owner->frame : Rect{0, 0, screenSize().width, screenSize().height};
  if (dialog.style & style::center) {
    at = {around.left + (around.width() - width) / 2, around.top + (around.height() - height) / 2};
  } else if (w->owner && !w->owner->nativeHandle) {
    const Point origin = clientOrigin(w->owner);
    at = {origin.x + at.x, origin.y + at.y};
  }
  w->frame = {at.x, at.y, at.x + width, at.y + height};
  w->order = ++windowSystem().nextOrder;
  Window* raw = addWindow(std::move(w));
  resizePixels(raw);
  for (const DialogItem& item : dialog.items) {
    auto child = std::make_unique<Window>();
    child->parent = raw;
    child->id = item.id;
    child->style = item.style;
    child->text = item.text;
    child->visible = (item.style & style::visible) != 0;
    child->enabled = (item.style & style::disabled) == 0;
    child->frame = itemFrame(item);
    child->control = makeSystemControl(item);
    if (child->control && child->control->fixedHeight() > 0)
      child->frame.bottom = child->frame.top + child->control->fixedHeight();
    raw->children.push_back(addWindow(std::move(child)));
  }
  Window* firstStop = nullptr;
  for (Window* c : raw->children)
    if (!firstStop && c->visible && c->enabled && (c->style & style::tabStop)) firstStop = c;
  const std::intptr_t wantsFocus = deliver(raw, msg::initDialog, reinterpret_cast<WParam>(firstStop), param);
  if (!alive(raw)) return nullptr;
  if (wantsFocus && firstStop && alive(firstStop)) setFocus(firstStop);
  raw->visible = true;
  invalidate(raw, nullptr);
  noteScreenChanged();
  return raw;
}

}  // namespace

std::intptr_t dialogBoxIndirect(Module*, const DialogTemplate& dialog, Window* owner, DialogProc proc, LParam param) {
  Window* w = createDialogWindow(dialog, owner, proc, param);
  return w ? runModal(w) : -1;
}

std::intptr_t dialogBox(Module* module, std::string_view templateName, Window* owner, DialogProc proc, LParam param) {
  auto bytes = loadResource("DIALOG", templateName);
  if (bytes.empty()) return -1;
  auto dialog = parseDialogTemplate({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
  if (!dialog || !frontEnd().showsDialog(templateName)) return -1;
  return dialogBoxIndirect(module, *dialog, owner, proc, param);
}

Window* createDialog(Module*, const DialogTemplate& dialog, Window* owner, DialogProc proc, LParam param) {
  return createDialogWindow(dialog, owner, proc, param);
}

void endDialog(Window* dialog, std::intptr_t result) {
  if (!alive(dialog)) return;
  dialog->ended = true;
  dialog->result = result;
}

void destroyWindow(Window* window) {
  if (!alive(window)) return;
  WindowSystem& s = windowSystem();
  std::vector<Window*> doomed;
  for (auto& w : s.windows)
    if (w->owner == window) doomed.push_back(w.get());
  for (Window* w : doomed) destroyWindow(w);
  for (Window* c : std::vector<Window*>(window->children)) destroyWindow(c);
  if (s.focus == window) s.focus = nullptr;
  if (s.capture == window) s.capture = nullptr;
  s.doubleClicks.forget(window);
  std::erase_if(s.queue, [&](const Message& m) { return m.window == window; });
  std::erase_if(s.timers, [&](const Timer& t) { return t.window == window; });
  if (window->parent) std::erase(window->parent->children, window);
  s.alive.erase(window);
  std::erase_if(s.windows, [&](const std::unique_ptr<Window>& w) { return w.get() == window; });
  noteScreenChanged();
}

bool isWindow(Window* window) { return alive(window); }

Window* hostWindow(std::intptr_t handle) {
  if (handle == 0) return nullptr;
  for (auto& w : windowSystem().windows)
    if (w->nativeHandle == handle) return w.get();
  auto stand = std::make_unique<Window>();
  stand->nativeHandle = handle;
  stand->order = ++windowSystem().nextOrder;
  return addWindow(std::move(stand));
}

std::intptr_t nativeOwner(const Window* window) {
  for (const Window* w = window; w && alive(w); w = w->owner)
    if (w->nativeHandle) return w->nativeHandle;
  return 0;
}

}  // namespace ondamere::platform
