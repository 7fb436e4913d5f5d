// SPDX-License-Identifier: MIT
#include "system/interrupt.h"

#include <csignal>
#include <initializer_list>

namespace ondamere::cli {
namespace {
volatile std::sig_atomic_t caught = 0;
void onSignal(int signal) {
  if (!caught) caught = signal;
}
}  // namespace

void catchInterrupt() {
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGINT, SIGTERM, SIGHUP}) sigaction(signal, &action, nullptr);
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);  // a file past the size limit: the write fails with EFBIG
}

bool interrupted() { return caught != 0; }

int interruptStatus() { return 128 + (caught ? caught : SIGINT); }

}  // namespace ondamere::cli
