// SPDX-License-Identifier: MIT
// Ctrl-C and Ctrl-Break are noted; a repeated one is noted again.
#include <windows.h>

#include <atomic>

#include "system/interrupt.h"

namespace ondamere::cli {
namespace {
std::atomic<bool> caught{false};

BOOL WINAPI onControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  caught = true;
  return TRUE;
}
}  // namespace

void catchInterrupt() { SetConsoleCtrlHandler(onControl, TRUE); }

bool interrupted() { return caught; }

int interruptStatus() { return 130; }

}  // namespace ondamere::cli
