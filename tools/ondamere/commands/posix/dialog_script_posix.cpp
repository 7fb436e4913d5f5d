// SPDX-License-Identifier: MIT
// The Linux module's headless front end plays the script that our host procedure lends it.
#include "commands/dialog_script.h"

namespace ondamere::cli {

void playDialogScript(const DialogScript& script) {
  hosting::lendHeadlessScript(script);
}

host::HostProc ownHostProc() { return hosting::headlessScriptHostProc(); }

}  // namespace ondamere::cli
