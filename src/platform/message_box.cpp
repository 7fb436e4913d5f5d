// The message box seam of both backends: a replaceable handler, else the backend's own box.
#include "platform/message_box.h"

#include <mutex>

#include "platform/message_box_backend.h"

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
  return h ? h(request) : showSystemMessageBox(request);
}

}  // namespace ondamere::platform
