// SPDX-License-Identifier: MIT
// Waits on a counter in the browser: a worker blocks on the futex; the page's thread, which may not
// block, awaits Atomics.waitAsync (or, without it, its next turn) and so hands the browser the time
// it would have spun away.
#include <emscripten.h>
#include <emscripten/threading.h>

#include <cerrno>
#include <climits>
#include <cmath>

#include "platform/worker_wait.h"

namespace {

constexpr double kShortWaitMs = 4;

EM_ASYNC_JS(void, pageWaitWhileEqual, (std::int32_t* at, std::int32_t seen), {
  if (typeof Atomics.waitAsync === 'function') {
    const waited = Atomics.waitAsync(HEAP32, at >> 2, seen);
    if (waited.async) await waited.value;
  } else {
    await Module.page.yieldNow();
  }
});

}  // namespace

namespace ondamere::platform {

void waitWhileEqual(std::atomic<std::int32_t>& counter, std::int32_t seen) {
  auto* at = reinterpret_cast<std::int32_t*>(&counter);
  if (emscripten_is_main_browser_thread()) {
    // A short wait (a preview's rows) costs less than a turn of the event loop, which may come
    // late on a busy machine; a longer one gives the page its thread.
    if (emscripten_futex_wait(at, static_cast<std::uint32_t>(seen), kShortWaitMs) == -ETIMEDOUT)
      pageWaitWhileEqual(at, seen);
  } else
    emscripten_futex_wait(at, static_cast<std::uint32_t>(seen), INFINITY);
}

void wakeWaiters(std::atomic<std::int32_t>& counter) { emscripten_futex_wake(&counter, INT_MAX); }

}  // namespace ondamere::platform
