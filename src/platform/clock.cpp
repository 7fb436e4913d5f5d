// SPDX-License-Identifier: MIT
// The tick count and sleep of both backends, with the virtual clock of scripted runs.
// Implements: tickCount, sleepMilliseconds, setVirtualClock, virtualClockOn, advanceVirtualClock.
#include "platform/clock.h"

#include <atomic>

#include "platform/clock_backend.h"
#include "platform/virtual_clock.h"

namespace ondamere::platform {
namespace {
std::atomic<bool> virtualOn{false};
std::atomic<std::uint32_t> virtualNow{0};
}  // namespace

std::uint32_t tickCount() { return virtualOn ? virtualNow.load() : systemTickCount(); }

void sleepMilliseconds(std::uint32_t ms) {
  if (virtualOn) {
    virtualNow += ms;
    return;
  }
  systemSleep(ms);
}

void setVirtualClock(bool on) {
  if (on && !virtualOn) virtualNow = 1000;  // a fixed start, so scripted runs repeat exactly
  virtualOn = on;
}

bool virtualClockOn() { return virtualOn; }

void advanceVirtualClock(std::uint32_t ms) { virtualNow += ms; }

}  // namespace ondamere::platform
