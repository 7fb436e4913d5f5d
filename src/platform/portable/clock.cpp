// Tick count and sleep of the portable backend, with the virtual clock of scripted runs.
// Implements: tickCount, sleepMilliseconds, setVirtualClock, advanceVirtualClock.
#include "platform/clock.h"
#include "platform/portable/virtual_clock.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace ondamere::platform {
namespace {
std::atomic<bool> virtualOn{false};
std::atomic<std::uint32_t> virtualNow{0};
}  // namespace

std::uint32_t tickCount() {
  if (virtualOn) return virtualNow;
  using namespace std::chrono;
  return static_cast<std::uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void sleepMilliseconds(std::uint32_t ms) {
  if (virtualOn) {
    virtualNow += ms;
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void setVirtualClock(bool on) {
  if (on && !virtualOn) virtualNow = 1000;  // a fixed start, so scripted runs repeat exactly
  virtualOn = on;
}

void advanceVirtualClock(std::uint32_t ms) { virtualNow += ms; }

}  // namespace ondamere::platform
