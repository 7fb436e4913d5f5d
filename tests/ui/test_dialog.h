// SPDX-License-Identifier: MIT
#pragma once
// The shell of the test dialogs (demo, gallery, preview fixture): a modal window of a given client
// size on the paper with a status line, its controls made at initialisation, the paint cycle,
// routing, and OK and Cancel ending it.
#include <cstdint>
#include <functional>

#include "platform/geometry.h"
#include "platform/window.h"
#include "ui/ui_context.h"

namespace ondamere::test {

struct TestDialog {
  TestDialog(const char* title, std::int32_t width, std::int32_t height, platform::Rect status)
      : title(title), width(width), height(height), status(status) {}
  const char* title;
  std::int32_t width, height;  // client pixels
  platform::Rect status;       // the status line
  std::function<void(UiSurface&)> createControls;
  // Any message that no control consumed and the shell does not take; returns the procedure's result.
  std::function<std::intptr_t(platform::Window*, std::uint32_t, platform::WParam, platform::LParam)> handle;
  std::function<void()> closing;  // OK or Cancel, just before the dialog ends
};

// Runs the dialog modally on `ui`'s surface with the installed front end; endDialog's result.
std::intptr_t runTestDialog(UiContext& ui, const TestDialog& dialog);

}  // namespace ondamere::test
