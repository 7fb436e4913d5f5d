// SPDX-License-Identifier: MIT
#pragma once
#include <cstdint>

namespace ondamere::platform {

// Milliseconds since an arbitrary start, wrapping like the system tick count.
std::uint32_t tickCount();
void sleepMilliseconds(std::uint32_t ms);

}  // namespace ondamere::platform
