// SPDX-License-Identifier: MIT
#pragma once
// The script that plays the plug-in's dialog for `ondamere edit --script`. Our host procedure
// lends it to the Linux module's headless front end; the Windows module's dialogs are played by
// the command's own script player, which our host procedure lends the module (a module in any
// other host never plays).
#include "host/host_types.h"
#include "hosting/headless_script.h"

namespace ondamere::cli {

using DialogScript = hosting::HeadlessScriptFiles;

// The dialogs of the plug-in run from now on play `script`. Before the module is loaded.
void playDialogScript(const DialogScript& script);

// Our host procedure for the parameter block (host/own_host.h).
host::HostProc ownHostProc();

}  // namespace ondamere::cli
