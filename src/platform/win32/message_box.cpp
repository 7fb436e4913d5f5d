// SPDX-License-Identifier: MIT
// Message boxes of the Windows build: MessageBoxA, modal to the request's owner window.
#include <windows.h>

#include "platform/message_box_backend.h"

namespace ondamere::platform {
namespace {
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

int showSystemMessageBox(const MessageBoxRequest& request) {
  return MessageBoxA(reinterpret_cast<HWND>(request.owner), request.text.c_str(), request.caption.c_str(),
                     MB_OK | iconFlag(request.icon));
}

}  // namespace ondamere::platform
