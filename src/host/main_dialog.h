#pragma once
// The seam where the continue call runs the editing dialog.
#include <cstdint>

namespace ondamere {

class PresetLibrary;
namespace platform {
struct Window;
}

namespace host {

// Runs the modal main dialog over `library` (whose engine is registered), owned by the host's
// window: creates the main UI context and sets `mainUi`, runs the dialog, destroys the context.
// The dialog leaves its outcome in entryState().entryResult: 0 OK, -128 Cancel, -108 a failed
// preview pass. Returns what the dialog call returned: non-zero when the dialog could not be run.
using MainDialog = std::intptr_t (*)(PresetLibrary& library, platform::Window* owner);

}  // namespace host
}  // namespace ondamere
