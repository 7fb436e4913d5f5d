// SPDX-License-Identifier: MIT
#pragma once
// The entry's module-wide state: what must outlive a call. It lives as long as the host keeps the
// module loaded.
#include <cstdint>

#include "host/host_types.h"

namespace ondamere {

namespace platform {
struct Module;
}

namespace host {

struct EntryState {
  platform::Module* moduleInstance = nullptr;  // stored by the load-time entry
  std::int32_t showDialog = 0;                 // 1 after the parameters selector, until the next continue
  std::int32_t planeCount = 0;                 // planes requested by the start selector: 3 or 4
  OSErr entryResult = kResultOk;               // the result of the current call
};

EntryState& entryState();

}  // namespace host
}  // namespace ondamere
