// SPDX-License-Identifier: MIT
#pragma once
// The shell's "open" verb: shows a web address or a file in the user's own program for it.
#include <functional>
#include <string>
#include <string_view>

namespace ondamere::platform {

// Returns false when it could not be started (ShellExecuteA with "open", SW_SHOWMAXIMIZED).
// On Linux `xdg-open` is started directly, never through a shell.
bool shellOpen(std::string_view target);

// Replaces what shellOpen does (headless front ends record instead); empty restores the default.
using ShellOpenHandler = std::function<bool(std::string_view)>;
void setShellOpenHandler(ShellOpenHandler handler);

}  // namespace ondamere::platform
