// SPDX-License-Identifier: MIT
#pragma once
// A dialog checked in a real window (under Xvfb in CI): once the window has shown and painted, the
// given mouse input is queued as SDL events; a while later a screenshot of the window is compared
// with the dialog's own pixels and saved, and the window is closed as by its close box.
//
//   CHECK SCREENSHOT.png
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <vector>

namespace ondamere::test {

struct MouseInput {
  Uint32 type;  // SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN or SDL_MOUSEBUTTONUP (left button)
  int x, y;
};

struct WindowCheck {
  std::vector<MouseInput> input;
  Uint32 lookAfter = 20;  // milliseconds from the input to the screenshot
  // Runs the dialog with the installed front end; true when its result shows the input arrived.
  std::function<bool()> runDialog;
};

// The check's main: 0 when the window showed the dialog's pixels one to one, the dialog saw the
// input and the screenshot was saved.
int runWindowCheck(int argc, char** argv, const WindowCheck& check);

}  // namespace ondamere::test
