// SPDX-License-Identifier: MIT
// The shell seam of both backends: a replaceable handler, else the backend's own opener.
#include "platform/shell.h"

#include "platform/handler_slot.h"
#include "platform/shell_backend.h"

namespace ondamere::platform {
namespace {
HandlerSlot<ShellOpenHandler>& slot() {
  static HandlerSlot<ShellOpenHandler> s;
  return s;
}
}  // namespace

void setShellOpenHandler(ShellOpenHandler h) { slot().set(std::move(h)); }

bool shellOpen(std::string_view target) {
  const ShellOpenHandler h = slot().get();
  return h ? h(target) : systemShellOpen(target);
}

}  // namespace ondamere::platform
