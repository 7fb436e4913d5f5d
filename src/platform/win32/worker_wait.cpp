// SPDX-License-Identifier: MIT
// Waits on a counter under a lock and a condition variable. The standard library's atomic wait of
// this toolchain has no futex beneath it here and can miss a wake-up, which left a pass waiting
// for rows its workers had shaded.
#include <windows.h>

#include "platform/worker_wait.h"

namespace ondamere::platform {
namespace {

SRWLOCK lock = SRWLOCK_INIT;
CONDITION_VARIABLE changed = CONDITION_VARIABLE_INIT;

}  // namespace

void waitWhileEqual(std::atomic<std::int32_t>& counter, std::int32_t seen) {
  AcquireSRWLockExclusive(&lock);
  while (counter.load() == seen) SleepConditionVariableSRW(&changed, &lock, INFINITE, 0);
  ReleaseSRWLockExclusive(&lock);
}

// The counter has moved before this call: taking the lock first means a waiter has either seen the
// new value or is asleep, so the wake-up reaches it.
void wakeWaiters(std::atomic<std::int32_t>&) {
  AcquireSRWLockExclusive(&lock);
  ReleaseSRWLockExclusive(&lock);
  WakeAllConditionVariable(&changed);
}

}  // namespace ondamere::platform
