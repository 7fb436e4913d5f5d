// SPDX-License-Identifier: MIT
#pragma once
// Our host procedure (host/own_host.h), which a module asks only when it finds our signature: it
// answers with what the run lends: the headless script (headless_script.h), the run's settings
// file (run_settings.h) and the chosen preset (chosen_preset.h).
#include "host/host_types.h"

namespace ondamere::hosting {

host::HostProc ownHostProcedure();

}  // namespace ondamere::hosting
