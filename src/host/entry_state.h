#pragma once
// The entry's module-wide state. It lives as long as the host keeps the module loaded.
#include <cstdint>

#include "host/host_types.h"

namespace ondamere {

class RenderEngine;
class UiContext;

namespace platform {
struct Module;
}

namespace host {

struct EntryState {
  platform::Module* moduleInstance = nullptr;  // stored by the load-time entry
  std::int32_t showDialog = 0;                 // 1 after the parameters selector, until the next continue
  std::int32_t planeCount = 0;                 // planes requested by the start selector: 3 or 4
  OSErr entryResult = kResultOk;               // the result of the current call; the dialog sets it too
  RenderEngine* mainEngine = nullptr;          // the engine of the current continue call
  UiContext* mainUi = nullptr;                 // the main dialog's context while it runs
};

EntryState& entryState();

}  // namespace host
}  // namespace ondamere
