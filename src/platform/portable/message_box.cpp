// SPDX-License-Identifier: MIT
// Without a window system a box is written to stderr and answered with OK.
#include <cstdio>

#include "platform/message_box_backend.h"

namespace ondamere::platform {

int showSystemMessageBox(const MessageBoxRequest& request) {
  std::fprintf(stderr, "%s: %s\n", request.caption.c_str(), request.text.c_str());
  return 1;
}

}  // namespace ondamere::platform
