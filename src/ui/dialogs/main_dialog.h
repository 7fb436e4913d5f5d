// SPDX-License-Identifier: MIT
#pragma once
// The editing dialog (template "main"): the 46 controls of the control table over the paper, the
// preset box, the progress bar, and the commands behind them. The entry's continue call runs it.
#include <cstdint>

namespace ondamere {

struct FilterRun;
namespace platform {
struct Window;
}

// The version text of the window title "Veltmoor Plugins : Ondamere v1.15".
inline constexpr const char* kDialogTitle = "Veltmoor Plugins : Ondamere v1.15";

// Runs the dialog modally over `run`, whose engine is registered, owned by the host's window:
// makes the main UI context and destroys it with the controls afterwards. The outcome is left in
// run.result: 0 OK, -128 Cancel, -108 a preview pass that failed. Returns 0, or -1 when the
// dialog could not be run.
std::intptr_t runMainDialog(FilterRun& run, platform::Window* owner);

}  // namespace ondamere
