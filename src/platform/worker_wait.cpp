// SPDX-License-Identifier: MIT
// Waits on a counter with the standard library's atomic wait, a futex beneath it on Linux.
#include "platform/worker_wait.h"

namespace ondamere::platform {

void waitWhileEqual(std::atomic<std::int32_t>& counter, std::int32_t seen) { counter.wait(seen); }
void wakeWaiters(std::atomic<std::int32_t>& counter) { counter.notify_all(); }

}  // namespace ondamere::platform
