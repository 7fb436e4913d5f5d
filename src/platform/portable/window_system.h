// SPDX-License-Identifier: MIT
#pragma once
// The portable window system's state, in one object, and what its parts share: which windows
// live, where their clients lie, how a message reaches a window. Only the backend sees this.
#include <cstdint>
#include <deque>
#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/double_click.h"
#include "platform/portable/window_types.h"

namespace ondamere::platform {

struct Timer {
  Window* window;
  std::uintptr_t id;
  std::uint32_t period;
  std::uint32_t due;
};

struct WindowSystem {
  std::vector<std::unique_ptr<Window>> windows;
  std::unordered_set<const Window*> alive;
  std::deque<Message> queue;
  std::vector<Timer> timers;
  Window* focus = nullptr;
  Window* capture = nullptr;
  std::uint64_t nextOrder = 0;
  DoubleClicks doubleClicks;
  WParam keyModifiers = 0;  // the Shift and Ctrl held with the last key a front end delivered
};
WindowSystem& windowSystem();

inline constexpr Color kDialogFace = rgb(240, 240, 240);

bool alive(const Window* w);
Window* topLevelOf(Window* w);
bool isDescendant(const Window* ancestor, const Window* w);
// Visible top-level windows, the bottom-most first.
std::vector<Window*> topLevelsByStacking();
// Screen pixels of the window's client origin.
Point clientOrigin(const Window* w);
// The window's procedure or system control gets the message now.
std::intptr_t deliver(Window* w, std::uint32_t message, WParam wParam, LParam lParam);
// A top-level window's client pixels follow its frame.
void resizePixels(Window* w);
// Runs the dialog's modal loop until it ends, then destroys it; the result given to endDialog.
std::intptr_t runModal(Window* dialog);

}  // namespace ondamere::platform
