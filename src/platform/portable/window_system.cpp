// The portable window system: windows in memory, one message queue, modal loops fed by the
// installed front end, timers on the tick count, and the root view that front ends show.
// Implements: dialogBox, dialogBoxIndirect, createDialog, endDialog, destroyWindow, isWindow,
// postMessage, sendMessage, peekMessage, isChild, setTimer, killTimer, windowRect, clientRect,
// clientToScreen, screenToClient, setWindowPos, dialogItem, dialogItemId, parentWindow,
// setWindowText, windowText, enableWindow, isWindowEnabled, setFocus, focusWindow, invalidate,
// keyHeld, beginPaint, endPaint, windowCanvas, releaseCanvas, screenSize; for front ends injectMouse,
// injectWheel, injectKey, injectText, injectClose, rootWindow, composeView; for tests
// setDialogBoxFailure.
#include <algorithm>
#include <deque>
#include <functional>
#include <unordered_set>

#include "platform/clock.h"
#include "platform/portable/dialog_failure.h"
#include "platform/portable/dialog_template_parser.h"
#include "platform/double_click.h"
#include "platform/portable/front_end.h"
#include "platform/portable/system_control_factory.h"
#include "platform/portable/window_types.h"
#include "platform/resources.h"

namespace ondamere::platform {
namespace {

constexpr std::uint32_t kSetFocusMessage = 0x0007;   // WM_SETFOCUS
constexpr std::uint32_t kKillFocusMessage = 0x0008;  // WM_KILLFOCUS
constexpr Color kDialogFace = rgb(240, 240, 240);
constexpr Color kBorderColor = rgb(84, 64, 48);

struct Timer {
  Window* window;
  std::uintptr_t id;
  std::uint32_t period;
  std::uint32_t due;
};

struct State {
  std::vector<std::unique_ptr<Window>> windows;
  std::unordered_set<const Window*> alive;
  std::deque<Message> queue;
  std::vector<Timer> timers;
  Window* focus = nullptr;
  Window* capture = nullptr;
  std::uint64_t nextOrder = 0;
  DoubleClicks doubleClicks;
};

State& state() {
  static State s;
  return s;
}

bool alive(const Window* w) { return w && state().alive.count(w) != 0; }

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
  for (auto& w : state().windows)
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

Window* addWindow(std::unique_ptr<Window> w) {
  Window* raw = w.get();
  state().windows.push_back(std::move(w));
  state().alive.insert(raw);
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
  w->order = ++state().nextOrder;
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

std::optional<std::uint32_t> untilNextTimer() {
  std::optional<std::uint32_t> wait;
  const std::uint32_t now = tickCount();
  for (const Timer& t : state().timers) {
    const std::int32_t left = std::int32_t(t.due - now);
    const std::uint32_t ms = left > 0 ? std::uint32_t(left) : 0;
    if (!wait || ms < *wait) wait = ms;
  }
  return wait;
}

bool takeDueTimer(Message& out) {
  const std::uint32_t now = tickCount();
  for (Timer& t : state().timers) {
    if (std::int32_t(now - t.due) < 0) continue;
    out = {t.window, msg::timer, t.id, 0};
    t.due = now + t.period;
    return true;
  }
  return false;
}

Window* windowToPaint() {
  for (auto& w : state().windows)
    if (!w->parent && w->visible && !w->update.empty()) return w.get();
  return nullptr;
}

enum class Next { Message, Ended, NoInput };

// The next message to handle, as GetMessage makes it, until the modal dialog ends (input that
// arrives meanwhile waits in the queue for the loop outside) or the front end has no more input.
Next nextMessage(Message& out, Window* modal) {
  for (;;) {
    if (!alive(modal) || modal->ended) return Next::Ended;
    frontEnd().pollInput();
    State& s = state();
    if (!s.queue.empty()) {
      out = s.queue.front();
      s.queue.pop_front();
      return Next::Message;
    }
    if (Window* w = windowToPaint()) {
      out = {w, msg::paint, 0, 0};
      return Next::Message;
    }
    if (takeDueTimer(out)) return Next::Message;
    if (!frontEnd().waitForInput(untilNextTimer())) return Next::NoInput;
  }
}

// The modifier keys held with the last key a front end delivered (mouseKey::shift, control).
WParam keyModifiers = 0;

// What the dialog manager does before a message is dispatched (IsDialogMessage): Enter, Escape
// and F1 become commands of the dialog unless the focused control takes them; the dialog gets
// every other key the control leaves.
bool translateDialogKey(const Message& m) {
  if (m.message != msg::keyDown) return false;
  Window* top = topLevelOf(m.window);
  if (!top || !top->proc) return false;
  if (m.window != top && deliver(m.window, msg::keyDown, m.wParam, m.lParam)) return true;
  if (!alive(top)) return true;
  if (m.wParam == key::enter) sendMessage(top, msg::command, kIdOk, 0);
  else if (m.wParam == key::escape) sendMessage(top, msg::command, kIdCancel, 0);
  else if (m.wParam == key::f1) sendMessage(top, msg::help, 0, 0);
  else deliver(top, msg::keyDown, m.wParam, m.lParam);
  return true;
}

void dispatch(const Message& m) {
  if (!alive(m.window)) return;
  if (translateDialogKey(m)) return;
  deliver(m.window, m.message, m.wParam, m.lParam);
  if (m.message == msg::paint && alive(m.window)) {
    m.window->update = {};
    m.window->painted = true;
  }
}

std::intptr_t runModal(Window* dialog) {
  Window* owner = dialog->owner;
  const bool ownerWasEnabled = owner && owner->enabled;
  if (owner) enableWindow(owner, false);
  dialog->modal = true;
  bool cancelSent = false;
  while (alive(dialog) && !dialog->ended) {
    Message m;
    const Next next = nextMessage(m, dialog);
    if (next == Next::Message) {
      dispatch(m);
      continue;
    }
    if (next == Next::Ended) break;
    if (!cancelSent) {  // no more input: close as the close box would
      cancelSent = true;
      sendMessage(dialog, msg::command, kIdCancel, 0);
    } else {
      endDialog(dialog, -1);
    }
  }
  const std::intptr_t result = alive(dialog) ? dialog->result : -1;
  if (owner && alive(owner) && ownerWasEnabled) enableWindow(owner, true);
  if (alive(dialog)) destroyWindow(dialog);
  return result;
}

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

}  // namespace

// ---- dialogs

std::intptr_t dialogBoxIndirect(Module*, const DialogTemplate& dialog, Window* owner, DialogProc proc, LParam param) {
  Window* w = createDialogWindow(dialog, owner, proc, param);
  return w ? runModal(w) : -1;
}

namespace {
std::function<bool(std::string_view)>& dialogBoxFailure() {
  static std::function<bool(std::string_view)> fails;
  return fails;
}
}  // namespace

void setDialogBoxFailure(std::function<bool(std::string_view)> fails) { dialogBoxFailure() = std::move(fails); }

std::intptr_t dialogBox(Module* module, std::string_view templateName, Window* owner, DialogProc proc, LParam param) {
  if (dialogBoxFailure() && dialogBoxFailure()(templateName)) return -1;
  auto bytes = loadResource("DIALOG", templateName);
  if (bytes.empty()) return -1;
  auto dialog = parseDialogTemplate({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
  return dialog ? dialogBoxIndirect(module, *dialog, owner, proc, param) : -1;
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
  State& s = state();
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
  for (auto& w : state().windows)
    if (w->nativeHandle == handle) return w.get();
  auto stand = std::make_unique<Window>();
  stand->nativeHandle = handle;
  stand->order = ++state().nextOrder;
  return addWindow(std::move(stand));
}

std::intptr_t nativeOwner(const Window* window) {
  for (const Window* w = window; w && alive(w); w = w->owner)
    if (w->nativeHandle) return w->nativeHandle;
  return 0;
}

// ---- the queue

bool postMessage(Window* window, std::uint32_t message, WParam wParam, LParam lParam) {
  if (!alive(window)) return false;
  state().queue.push_back({window, message, wParam, lParam});
  return true;
}

std::intptr_t sendMessage(Window* window, std::uint32_t message, WParam wParam, LParam lParam) {
  return deliver(window, message, wParam, lParam);
}

bool peekMessage(Message& out, Window* window, std::uint32_t first, std::uint32_t last, Peek mode) {
  frontEnd().pollInput();
  State& s = state();
  const bool anyNumber = first == 0 && last == 0;
  for (auto it = s.queue.begin(); it != s.queue.end(); ++it) {
    if (!anyNumber && (it->message < first || it->message > last)) continue;
    if (window && it->window != window && !isDescendant(window, it->window)) continue;
    out = *it;
    if (mode == Peek::Remove) s.queue.erase(it);
    return true;
  }
  return false;
}

bool isChild(Window* parent, Window* window) { return alive(parent) && alive(window) && isDescendant(parent, window); }

// ---- timers

bool setTimer(Window* window, std::uintptr_t id, std::uint32_t period) {
  if (!alive(window)) return false;
  killTimer(window, id);
  state().timers.push_back({window, id, period, tickCount() + period});
  return true;
}

bool killTimer(Window* window, std::uintptr_t id) {
  const std::size_t removed =
      std::erase_if(state().timers, [&](const Timer& t) { return t.window == window && t.id == id; });
  std::erase_if(state().queue, [&](const Message& m) {
    return m.window == window && m.message == msg::timer && m.wParam == id;
  });
  return removed != 0;
}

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
  State& s = state();
  if (window && !alive(window)) return;
  Window* old = s.focus;
  if (old == window) return;
  s.focus = window;
  if (alive(old)) deliver(old, kKillFocusMessage, reinterpret_cast<WParam>(window), 0);
  if (alive(window)) deliver(window, kSetFocusMessage, reinterpret_cast<WParam>(old), 0);
  noteScreenChanged();
}

Window* focusWindow() { return alive(state().focus) ? state().focus : nullptr; }

void setMouseCapture(Window* window) { state().capture = alive(window) ? window : nullptr; }
Window* mouseCapture() { return alive(state().capture) ? state().capture : nullptr; }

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

void endPaint(Window* window, PaintRecord& record) {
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

// ---- what front ends call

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
  const std::uint32_t delivered = state().doubleClicks.classify(message, target, screen, tickCount());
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

namespace {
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

void injectKey(WParam virtualKey, WParam modifiers) {
  keyModifiers = modifiers;
  if (Window* target = keyTarget()) postMessage(target, msg::keyDown, virtualKey, 1);
}

bool keyHeld(WParam virtualKey) {
  if (virtualKey == key::shift) return keyModifiers & mouseKey::shift;
  if (virtualKey == key::control) return keyModifiers & mouseKey::control;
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
