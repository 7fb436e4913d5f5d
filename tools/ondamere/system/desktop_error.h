// SPDX-License-Identifier: MIT
#pragma once
// An error of a windowed command shown where its user is looking: a message box like the
// dialog's, when there is no terminal for the error's line (started from a file manager).
#include <string>

namespace ondamere::cli {

// Shows `message` in a box and waits for OK when standard error is not a terminal and a window
// can open; otherwise does nothing. The caller still prints the message and keeps its status.
void showDesktopError(const std::string& message);

}  // namespace ondamere::cli
