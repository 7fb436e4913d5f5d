// Ctrl-C in the Windows console: the first one is noted; the next goes to the default handler,
// which ends the process.
#include <windows.h>

#include <atomic>

#include "system/interrupt.h"

namespace ondamere::cli {
namespace {
std::atomic<bool> caught{false};

BOOL WINAPI onControl(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  return caught.exchange(true) ? FALSE : TRUE;
}
}  // namespace

void catchInterrupt() { SetConsoleCtrlHandler(onControl, TRUE); }

bool interrupted() { return caught; }

}  // namespace ondamere::cli
