#pragma once
// A clock that only moves when told to (and by sleeps), for scripted runs whose pictures must not
// depend on the speed of the machine, as the portable backend's. The system's timers keep real time.
#include <cstdint>

namespace ondamere::platform {

void setVirtualClock(bool on);
void advanceVirtualClock(std::uint32_t ms);

}  // namespace ondamere::platform
