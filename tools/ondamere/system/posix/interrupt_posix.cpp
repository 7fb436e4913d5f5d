#include "system/interrupt.h"

#include <csignal>

namespace ondamere::cli {
namespace {
volatile std::sig_atomic_t caught = 0;
void onInterrupt(int) { caught = 1; }
}  // namespace

void catchInterrupt() {
  struct sigaction action {};
  action.sa_handler = onInterrupt;
  action.sa_flags = SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
}

bool interrupted() { return caught != 0; }

}  // namespace ondamere::cli
