// SPDX-License-Identifier: MIT
// The shell's open verb on Windows: ShellExecuteA, which opens the target in the user's program for it.
// Implements: systemShellOpen.
#include <string>

#include "platform/shell_backend.h"
#include "platform/win32/handles.h"

namespace ondamere::platform {

bool systemShellOpen(std::string_view target) {
  if (target.empty()) return false;
  // Results above 32 mean the program was started.
  return INT_PTR(ShellExecuteA(nullptr, "open", std::string(target).c_str(), nullptr, nullptr, SW_SHOWMAXIMIZED)) > 32;
}

}  // namespace ondamere::platform
