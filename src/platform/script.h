// SPDX-License-Identifier: MIT
#pragma once
// Scripts of input events that drive the dialogs without a person: the headless front end and the
// Windows script player play them.
//
// Script, one step a line ('#' starts a comment; positions are client pixels of the root view;
// BUTTON is left, right or middle; mouse steps may end with the held keys shift and ctrl):
//   move X Y              press BUTTON X Y      release BUTTON X Y
//   click BUTTON X Y      (a press and a release; a second click at the same place within
//                         500 ms of script time is a double-click, as in a real window)
//   double BUTTON X Y     (the double-click message itself, without the clicks before it)
//   wheel DELTA X Y       key NAME (enter escape tab backspace delete up down left right home end f1
//                         a y z), after ctrl+ or shift+ when held: key ctrl+shift+z
//   type TEXT             wait MILLISECONDS     shot NAME          screen WIDTH HEIGHT
//   answer N              (the answer of the next message box; 1 (OK) otherwise)
//   colour R G B          (the answer of the next colour chooser; `colour cancel` or none: cancel)
//   close                 (the active dialog is asked to close, as by its close box)
//   checkpoint N          (the next step runs inside a render pass, at its N-th checkpoint from
//                          here; with no pass reaching it the step is reported and passed over)
// When the script ends, the open dialogs are closed as cancelled.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/message_box.h"
#include "platform/window.h"

namespace ondamere::platform {

struct ScriptStep {
  enum class Kind { Mouse, Wheel, Key, Text, Wait, Shot, Screen, Answer, Colour, Close, Checkpoint } kind = Kind::Mouse;
  std::uint32_t message = 0;  // Mouse: the mouse message
  Point position;
  WParam keys = 0;        // Mouse, Wheel and Key: held modifier keys (the buttons are tracked)
  std::int32_t number = 0;  // Wheel delta, Key code, Wait milliseconds, Answer, Screen width, Checkpoint,
                            // Colour (red | green << 8 | blue << 16, or -1 for a cancel)
  std::int32_t number2 = 0;  // Screen height
  std::string text;       // Text, Shot name
  int line = 0;
};

// The steps of a script, or nothing with the faulty line in `error`.
std::optional<std::vector<ScriptStep>> parseScript(std::string_view text, std::string* error = nullptr);

// The mouse buttons held after a mouse message (MK_LBUTTON ...), from those held before it.
WParam heldButtons(WParam before, std::uint32_t message);

// The transcript line of a message box and its answer.
std::string messageBoxNote(const MessageBoxRequest& request, int answer);

}  // namespace ondamere::platform
