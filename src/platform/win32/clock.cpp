// SPDX-License-Identifier: MIT
// The system clock of the Windows build.
// Implements: systemTickCount, systemSleep.
#include <windows.h>

#include "platform/clock_backend.h"

namespace ondamere::platform {

std::uint32_t systemTickCount() { return GetTickCount(); }

void systemSleep(std::uint32_t ms) { Sleep(ms); }

}  // namespace ondamere::platform
