// SPDX-License-Identifier: MIT
#pragma once
// A clock that only moves when told to (and by sleeps), for scripted runs whose pictures must not
// depend on the speed of the machine, on both backends. Off by default.
#include <cstdint>

namespace ondamere::platform {

void setVirtualClock(bool on);
bool virtualClockOn();
void advanceVirtualClock(std::uint32_t ms);

}  // namespace ondamere::platform
