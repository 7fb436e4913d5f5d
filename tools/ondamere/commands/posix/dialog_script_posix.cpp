// The Linux module's headless front end reads the script from the environment.
#include "commands/dialog_script.h"

#include "commands/filter_run.h"

namespace ondamere::cli {

void playDialogScript(const DialogScript& script) {
  setPluginEnvironment("ONDAMERE_SCRIPT", script.path);
  if (script.shots) setPluginEnvironment("ONDAMERE_SHOT_DIR", *script.shots);
  if (script.transcript) setPluginEnvironment("ONDAMERE_TRANSCRIPT", *script.transcript);
  if (script.screen) setPluginEnvironment("ONDAMERE_SCREEN", *script.screen);
  setPluginEnvironment("ONDAMERE_CLOCK", script.realClock ? "real" : "virtual");
}

host::HostProc ownHostProc() { return nullptr; }

}  // namespace ondamere::cli
