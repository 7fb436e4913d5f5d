// SPDX-License-Identifier: MIT
#pragma once
// What each backend supplies behind message_box.h: its own box, shown when no handler is set.
#include "platform/message_box.h"

namespace ondamere::platform {

int showSystemMessageBox(const MessageBoxRequest& request);

}  // namespace ondamere::platform
