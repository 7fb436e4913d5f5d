#pragma once
// The script that plays the plug-in's dialog for `ondamere edit --script`. Our host procedure
// lends it to the Linux module's headless front end; the Windows module's dialogs are played by
// the command's own script player, which our host procedure lends the module (a module in any
// other host never plays).
#include <optional>
#include <string>

#include "host/host_types.h"

namespace ondamere::cli {

struct DialogScript {
  std::string path;
  std::optional<std::string> shots;       // the folder of the pictures
  std::optional<std::string> transcript;  // the file that records boxes, opens and pictures
  std::optional<std::string> screen;      // WIDTHxHEIGHT
  bool realClock = false;                 // waits in real time, not on the virtual clock
};

// The dialogs of the plug-in run from now on play `script`. Before the module is loaded.
void playDialogScript(const DialogScript& script);

// Our host procedure for the parameter block (host/own_host.h); null when no script is played.
host::HostProc ownHostProc();

}  // namespace ondamere::cli
