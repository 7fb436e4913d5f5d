// SPDX-License-Identifier: MIT
#include "platform/portable/embedded_resources.h"

namespace ondamere::platform {
std::span<const EmbeddedResource> embeddedResources() { return {}; }
}  // namespace ondamere::platform
