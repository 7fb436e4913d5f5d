// SPDX-License-Identifier: MIT
#include "platform/portable/sdl/signal_relay.h"

#include <pthread.h>
#include <signal.h>

namespace ondamere::platform {
namespace {

constexpr int kSignals[] = {SIGINT, SIGTERM};
constexpr int kCount = 2;
struct sigaction hostAction[kCount];
struct sigaction sdlAction[kCount];
bool relaying = false;

bool isFunction(const struct sigaction& action) {
  return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN;
}

void relay(int signal) {
  for (int i = 0; i < kCount; ++i) {
    if (kSignals[i] != signal) continue;
    if (isFunction(sdlAction[i])) sdlAction[i].sa_handler(signal);
    if (isFunction(hostAction[i])) hostAction[i].sa_handler(signal);
  }
}

}  // namespace

void initWithSignalRelay(bool (*init)()) {
  bool host = false;
  for (int i = 0; i < kCount; ++i) {
    sigaction(kSignals[i], nullptr, &hostAction[i]);
    host = host || isFunction(hostAction[i]);
  }
  if (!host || relaying) {
    init();
    return;
  }
  // SDL installs its handler only over the default one; the signals wait meanwhile.
  sigset_t blocked, previous;
  sigemptyset(&blocked);
  for (int signal : kSignals) sigaddset(&blocked, signal);
  pthread_sigmask(SIG_BLOCK, &blocked, &previous);
  struct sigaction fallback {};
  fallback.sa_handler = SIG_DFL;
  sigemptyset(&fallback.sa_mask);
  for (int signal : kSignals) sigaction(signal, &fallback, nullptr);
  init();
  struct sigaction relayAction {};
  relayAction.sa_handler = relay;
  sigemptyset(&relayAction.sa_mask);
  for (int i = 0; i < kCount; ++i) {
    sigaction(kSignals[i], nullptr, &sdlAction[i]);
    sigaction(kSignals[i], &relayAction, nullptr);
  }
  relaying = true;
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

void endSignalRelay() {
  if (!relaying) return;
  for (int i = 0; i < kCount; ++i) sigaction(kSignals[i], &hostAction[i], nullptr);
  relaying = false;
}

}  // namespace ondamere::platform
