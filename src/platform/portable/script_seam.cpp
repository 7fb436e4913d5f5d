// The portable backend plays scripts through its front ends (front_end.h): no host is attached.
#include "platform/script_seam.h"

namespace ondamere::platform {

void attachScriptHost(const ScriptHost*) {}

}  // namespace ondamere::platform
