// SPDX-License-Identifier: MIT
#pragma once
// A thread waits for workers to move a counter on. In the browser the page's own thread may not
// block: it gives the browser its turn until the counter changes, where elsewhere it sleeps.
#include <atomic>
#include <cstdint>

namespace ondamere::platform {

// Returns once `counter` differs from `seen` (at once when it already does), or spuriously.
void waitWhileEqual(std::atomic<std::int32_t>& counter, std::int32_t seen);
// Wakes every thread waiting on `counter`.
void wakeWaiters(std::atomic<std::int32_t>& counter);

}  // namespace ondamere::platform
