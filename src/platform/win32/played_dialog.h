// SPDX-License-Identifier: MIT
#pragma once
// While the outermost of the module's modal dialogs runs, the attached script host's player plays
// into it (script_seam.h).
#include "platform/script_seam.h"

namespace ondamere::platform {

class PlayedDialog {
 public:
  PlayedDialog();
  ~PlayedDialog();
  PlayedDialog(const PlayedDialog&) = delete;
  PlayedDialog& operator=(const PlayedDialog&) = delete;

 private:
  const ScriptHost* host_;
};

}  // namespace ondamere::platform
