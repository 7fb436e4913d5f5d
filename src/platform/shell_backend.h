// SPDX-License-Identifier: MIT
#pragma once
// What each backend supplies behind shell.h: its own opener, used when no handler is set.
#include <string_view>

namespace ondamere::platform {

bool systemShellOpen(std::string_view target);

}  // namespace ondamere::platform
