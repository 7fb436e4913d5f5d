// SPDX-License-Identifier: MIT
// The portable backend plays scripts through its front ends: the headless script our host lends
// is attached in front_end.cpp; no script host is.
#include "platform/script_seam.h"

namespace ondamere::platform {

void attachScriptHost(const ScriptHost*) {}

}  // namespace ondamere::platform
