// Tick count and sleep of the Windows build, with the virtual clock of scripted runs.
// Implements: tickCount, sleepMilliseconds, setVirtualClock, advanceVirtualClock.
#include "platform/clock.h"

#include <windows.h>

#include <atomic>

#include "platform/win32/virtual_clock.h"

namespace ondamere::platform {
namespace {
std::atomic<bool> virtualOn{false};
std::atomic<std::uint32_t> virtualNow{0};
}  // namespace

std::uint32_t tickCount() { return virtualOn ? virtualNow.load() : GetTickCount(); }

void sleepMilliseconds(std::uint32_t ms) {
  if (virtualOn) {
    virtualNow += ms;
    return;
  }
  Sleep(ms);
}

void setVirtualClock(bool on) {
  if (on && !virtualOn) virtualNow = 1000;  // the portable clock's start, so both show the same times
  virtualOn = on;
}

void advanceVirtualClock(std::uint32_t ms) { virtualNow += ms; }

}  // namespace ondamere::platform
