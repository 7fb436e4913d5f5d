// SPDX-License-Identifier: MIT
// The message box seam of both backends: a replaceable handler, else the backend's own box.
#include "platform/message_box.h"

#include "platform/handler_slot.h"
#include "platform/message_box_backend.h"

namespace ondamere::platform {
namespace {
HandlerSlot<MessageBoxHandler>& slot() {
  static HandlerSlot<MessageBoxHandler> s;
  return s;
}
}  // namespace

void setMessageBoxHandler(MessageBoxHandler h) { slot().set(std::move(h)); }

int showMessageBox(const MessageBoxRequest& request) {
  const MessageBoxHandler h = slot().get();
  return h ? h(request) : showSystemMessageBox(request);
}

}  // namespace ondamere::platform
