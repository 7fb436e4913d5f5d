// SPDX-License-Identifier: MIT
// Runs the demo dialog in a real window: hovers, presses and releases its OK disc, and looks
// before the dialog's 50 ms timer erases the progress bar again.
//
//   interactive_window_check SCREENSHOT.png
#include "demo_dialog.h"
#include "window_check.h"

int main(int argc, char** argv) {
  using namespace ondamere::test;
  WindowCheck check;
  check.input = {{SDL_MOUSEMOTION, 30, 30}, {SDL_MOUSEBUTTONDOWN, 30, 30}, {SDL_MOUSEBUTTONUP, 30, 30}};
  check.lookAfter = 20;
  check.runDialog = [] {
    const DemoRun run = runDemoDialog();
    return run.commands == std::vector<std::int32_t>{1} && run.result == 2;
  };
  return runWindowCheck(argc, argv, check);
}
