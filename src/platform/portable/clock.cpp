// SPDX-License-Identifier: MIT
// The system clock of the portable backend.
// Implements: systemTickCount, systemSleep.
#include <chrono>
#include <thread>

#include "platform/clock_backend.h"

namespace ondamere::platform {

std::uint32_t systemTickCount() {
  using namespace std::chrono;
  return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void systemSleep(std::uint32_t ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

}  // namespace ondamere::platform
