// SPDX-License-Identifier: MIT
#pragma once
// What each backend supplies behind clock.h: the system's own tick count and sleep.
#include <cstdint>

namespace ondamere::platform {

std::uint32_t systemTickCount();
void systemSleep(std::uint32_t ms);

}  // namespace ondamere::platform
