// SPDX-License-Identifier: MIT
// Through SDL's message box, as the dialog's own boxes are shown.
#include <SDL.h>
#include <unistd.h>

#include "system/desktop_error.h"

namespace ondamere::cli {

void showDesktopError(const std::string& message) {
  if (::isatty(STDERR_FILENO)) return;
  SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Ondamere", message.c_str(), nullptr);
}

}  // namespace ondamere::cli
