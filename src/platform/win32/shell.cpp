// The shell's open verb on Windows: ShellExecuteA, which opens the target in the user's program for it.
// Implements: shellOpen, setShellOpenHandler.
#include "platform/shell.h"

#include <string>

#include "platform/win32/handles.h"

namespace ondamere::platform {
namespace {
ShellOpenHandler& handler() {
  static ShellOpenHandler h;
  return h;
}
}  // namespace

void setShellOpenHandler(ShellOpenHandler h) { handler() = std::move(h); }

bool shellOpen(std::string_view target) {
  if (handler()) return handler()(target);
  if (target.empty()) return false;
  // Results above 32 mean the program was started.
  return INT_PTR(ShellExecuteA(nullptr, "open", std::string(target).c_str(), nullptr, nullptr, SW_SHOWMAXIMIZED)) > 32;
}

}  // namespace ondamere::platform
