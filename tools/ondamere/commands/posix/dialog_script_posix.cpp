// SPDX-License-Identifier: MIT
// The Linux module's headless front end plays the script that our host procedure lends it.
#include "commands/dialog_script.h"
#include "hosting/own_host_procedure.h"

namespace ondamere::cli {

void playDialogScript(const DialogScript& script) {
  hosting::lendHeadlessScript(script);
}

host::HostProc ownHostProc() { return hosting::ownHostProcedure(); }

}  // namespace ondamere::cli
