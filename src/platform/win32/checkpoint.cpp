// SPDX-License-Identifier: MIT
// Pass checkpoints of the Windows backend: the real queue needs no help to fill during a pass.
#include "platform/checkpoint.h"

namespace ondamere::platform {

void passCheckpoint() {}
void passCompleted() {}

}  // namespace ondamere::platform
