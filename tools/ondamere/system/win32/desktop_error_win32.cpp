// SPDX-License-Identifier: MIT
// A console of its own means a terminal: the box shows only when the command has none.
#include <windows.h>

#include "system/desktop_error.h"

namespace ondamere::cli {

void showDesktopError(const std::string& message) {
  if (GetConsoleWindow()) return;
  MessageBoxA(nullptr, message.c_str(), "Ondamere", MB_OK | MB_ICONERROR);
}

}  // namespace ondamere::cli
