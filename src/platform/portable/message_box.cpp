// Without a window system a box is written to stderr and answered with OK.
#include "platform/message_box.h"

#include <cstdio>
#include <mutex>

namespace ondamere::platform {
namespace {
std::mutex handlerMutex;
MessageBoxHandler& handler() {
  static MessageBoxHandler h;
  return h;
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
  std::fprintf(stderr, "%s: %s\n", request.caption.c_str(), request.text.c_str());
  return 1;
}

}  // namespace ondamere::platform
