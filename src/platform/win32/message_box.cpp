// Message boxes of the Windows build: MessageBoxA owned by the thread's active window (the main
// dialog while it runs, otherwise the host's window).
#include "platform/message_box.h"

#include <windows.h>

#include <mutex>

namespace ondamere::platform {
namespace {
std::mutex handlerMutex;
MessageBoxHandler& handler() {
  static MessageBoxHandler h;
  return h;
}

UINT iconFlag(MessageIcon icon) {
  switch (icon) {
    case MessageIcon::Error: return MB_ICONERROR;
    case MessageIcon::Warning: return MB_ICONWARNING;
    case MessageIcon::Information: return MB_ICONINFORMATION;
    case MessageIcon::None: break;
  }
  return 0;
}
}  // namespace

void setMessageBoxHandler(MessageBoxHandler h) {
  std::lock_guard lock(handlerMutex);
  handler() = std::move(h);
}

int showMessageBox(const MessageBoxRequest& request) {
  MessageBoxHandler h;
  {
    std::lock_guard lock(handlerMutex);
    h = handler();
  }
  if (h) return h(request);
  return MessageBoxA(GetActiveWindow(), request.text.c_str(), request.caption.c_str(),
                     MB_OK | iconFlag(request.icon));
}

}  // namespace ondamere::platform
