// SPDX-License-Identifier: MIT
// The portable window system's message queue: posting and peeking, timers on the tick count, and
// the modal loop fed by the installed front end.
// Implements: postMessage, sendMessage, peekMessage, isChild, setTimer, killTimer.
#include <optional>

#include "platform/clock.h"
#include "platform/portable/front_end.h"
#include "platform/portable/window_system.h"

namespace ondamere::platform {
namespace {

std::optional<std::uint32_t> untilNextTimer() {
  std::optional<std::uint32_t> wait;
  const std::uint32_t now = tickCount();
  for (const Timer& t : windowSystem().timers) {
    const std::int32_t left = std::int32_t(t.due - now);
    const std::uint32_t ms = left > 0 ? std::uint32_t(left) : 0;
    if (!wait || ms < *wait) wait = ms;
  }
  return wait;
}

bool takeDueTimer(Message& out) {
  const std::uint32_t now = tickCount();
  for (Timer& t : windowSystem().timers) {
    if (std::int32_t(now - t.due) < 0) continue;
    out = {t.window, msg::timer, t.id, 0};
    t.due = now + t.period;
    return true;
  }
  return false;
}

Window* windowToPaint() {
  for (auto& w : windowSystem().windows)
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
    WindowSystem& s = windowSystem();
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

}  // namespace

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

bool postMessage(Window* window, std::uint32_t message, WParam wParam, LParam lParam) {
  if (!alive(window)) return false;
  windowSystem().queue.push_back({window, message, wParam, lParam});
  return true;
}

std::intptr_t sendMessage(Window* window, std::uint32_t message, WParam wParam, LParam lParam) {
  return deliver(window, message, wParam, lParam);
}

bool peekMessage(Message& out, Window* window, std::uint32_t first, std::uint32_t last, Peek mode) {
  frontEnd().pollInput();
  WindowSystem& s = windowSystem();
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

bool setTimer(Window* window, std::uintptr_t id, std::uint32_t period) {
  if (!alive(window)) return false;
  killTimer(window, id);
  windowSystem().timers.push_back({window, id, period, tickCount() + period});
  return true;
}

bool killTimer(Window* window, std::uintptr_t id) {
  WindowSystem& s = windowSystem();
  const std::size_t removed = std::erase_if(s.timers, [&](const Timer& t) { return t.window == window && t.id == id; });
  std::erase_if(s.queue, [&](const Message& m) {
    return m.window == window && m.message == msg::timer && m.wParam == id;
  });
  return removed != 0;
}

}  // namespace ondamere::platform
