// SPDX-License-Identifier: MIT
#pragma once
// Front ends of the portable window system: where input comes from and where pictures go.
//
// The headless front end plays a script and saves PNG pictures; the interactive one shows the
// root view in a real window (its own library, so that only programs that want a window need a
// display). While our own host lends a headless script (script_seam.h, attachHeadlessScript),
// the headless front end made from it is installed. When no front end was installed, the first
// one needed is the interactive one when it is linked in and a display opens; otherwise a
// headless one with an empty script. Nothing in the environment chooses a script.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/geometry.h"
#include "platform/window.h"

namespace ondamere::platform {

class FrontEnd {
 public:
  virtual ~FrontEnd() = default;
  // The queue is empty and nothing is due. Waits for input or for `timeout` milliseconds (none:
  // as long as it takes) and turns what arrived into input calls below. Returns false when no
  // input will ever come again, which closes the open dialogs as cancelled.
  virtual bool waitForInput(std::optional<std::uint32_t> timeout) = 0;
  // Takes input that has already arrived, without waiting (called by peekMessage too).
  virtual void pollInput() {}
  // A render pass is at one of its checkpoints, or has completed (platform/checkpoint.h).
  virtual void atCheckpoint() {}
  virtual void atPassCompleted() {}
  virtual Size screenSize() const = 0;
  // Shows the root view as it is now, without taking input (platform/window.h showNow).
  virtual void showNow() {}
  // Called when the front end is installed and when it is replaced: where it takes over the
  // message boxes, the shell and the clock, and gives them back.
  virtual void activate() {}
  virtual void deactivate() {}
  // Whether a window can be made for the named dialog, or a memory canvas: a system short of
  // resources says no, and so do the front ends that tests install to show what then happens.
  virtual bool showsDialog(std::string_view /*templateName*/) { return true; }
  virtual bool makesMemoryCanvas() { return true; }
};

// Installs a front end (null: back to choosing one when needed) and returns the old one.
std::unique_ptr<FrontEnd> installFrontEnd(std::unique_ptr<FrontEnd> frontEnd);
FrontEnd& frontEnd();
// The installed front end, or null: chooses none.
FrontEnd* installedFrontEnd();
// The interactive front end's library registers its maker here.
void registerInteractiveFrontEnd(std::function<std::unique_ptr<FrontEnd>()> maker);

// Input as a front end delivers it, in client pixels of the root view (front_end.h of window.h).
// `keys` is the mouse message's wParam (the buttons held after the event, Shift, Ctrl); a second
// press that completes a double-click is delivered as the double-click message (double_click.h).
void injectMouse(std::uint32_t message, Point position, WParam keys);
void injectWheel(std::int32_t delta, Point position, WParam keys);
// `modifiers` are the held Shift and Ctrl as in mouse messages; keyHeld reports them.
void injectKey(WParam virtualKey, WParam modifiers = 0);
void injectText(std::string_view text);
// The user asked to close the window: the active dialog gets the cancel command.
void injectClose();

}  // namespace ondamere::platform
