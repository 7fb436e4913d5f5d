// SPDX-License-Identifier: MIT
#pragma once
// The headless script our own hosts lend the portable module through their host procedure
// (host/own_host.h, platform/script_seam.h): the module never takes one from the environment.
#include <optional>
#include <string>

#include "platform/script_seam.h"

namespace ondamere::hosting {

struct HeadlessScriptFiles {
  std::string path;
  std::optional<std::string> shots;       // the folder of the pictures
  std::optional<std::string> transcript;  // the file that records boxes, opens and pictures
  std::optional<std::string> screen;      // WIDTHxHEIGHT
  bool realClock = false;                 // waits in real time, not on the virtual clock
  std::int32_t (*stopRequested)() = nullptr;  // nonzero once the run is stopping: the script ends
};

// From now on our host procedure (own_host_procedure.h) answers the module's request with `files`.
void lendHeadlessScript(const HeadlessScriptFiles& files);
// The answer itself, also for programs that link the window system in; null before a script is lent.
const platform::HeadlessScript* lentHeadlessScript();

// The script our host's own environment names: ONDAMERE_SCRIPT, with ONDAMERE_SHOT_DIR,
// ONDAMERE_TRANSCRIPT, ONDAMERE_SCREEN (WIDTHxHEIGHT) and ONDAMERE_CLOCK=real; none when unset.
std::optional<HeadlessScriptFiles> headlessScriptFromEnvironment();

}  // namespace ondamere::hosting
