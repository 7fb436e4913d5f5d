// Tick count and sleep of the Windows build.
#include "platform/clock.h"

#include <windows.h>

namespace ondamere::platform {

std::uint32_t tickCount() { return GetTickCount(); }

void sleepMilliseconds(std::uint32_t ms) { Sleep(ms); }

}  // namespace ondamere::platform
