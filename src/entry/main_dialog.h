// SPDX-License-Identifier: MIT
#pragma once
// The seam where the continue call runs the editing dialog.
#include <cstdint>

namespace ondamere {

struct FilterRun;
namespace platform {
struct Window;
}

namespace host {

// Runs the modal main dialog over `run` (whose engine is registered), owned by the host's window.
// The dialog leaves its outcome in run.result: 0 OK, -128 Cancel, -108 a failed preview pass.
// Returns what the dialog call returned: non-zero when the dialog could not be run.
using MainDialog = std::intptr_t (*)(FilterRun& run, platform::Window* owner);

}  // namespace host
}  // namespace ondamere
