// SPDX-License-Identifier: MIT
#pragma once
// A small demo dialog for tests: a few simple controls of the framework on the paper background,
// a status line, a progress bar and a popup panel. Not the filter's dialog.
//
//   (16, 16)  an OK disc button: posts command 1, which runs a pretend render (the progress bar
//             fills; the dialog's timer erases it 50 ms later)
//   (70, 24)  a check box with the label "Check": press look, then on or off on release
//   (140, 24) a swatch that opens a popup panel of three colours below it
//   (16, 70)  an etched frame around a bevel track
// Status line (8, 140, 230, 154); progress bar at (110, 4), 120 pixels wide.
#include <cstdint>
#include <vector>

#include "platform/window.h"
#include "ui/ui_surface.h"

namespace ondamere::test {

inline constexpr std::int32_t kDemoWidth = 240;
inline constexpr std::int32_t kDemoHeight = 160;

struct DemoRun {
  std::intptr_t result = 0;
  std::vector<std::int32_t> commands;  // command messages the dialog received, in order
  std::int32_t swatchChoice = -1;      // the popup's last result
  std::int32_t checkValue = 0;
  bool popupWasOpen = false;
};

// Runs the demo dialog modally with the installed front end.
DemoRun runDemoDialog();

}  // namespace ondamere::test
