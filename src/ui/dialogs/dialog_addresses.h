// SPDX-License-Identifier: MIT
#pragma once
// The main dialog's two addresses, build settings: ONDAMERE_MAKER_WEB_ADDRESS, the link's text,
// and ONDAMERE_HELP_PAGE_ADDRESS, what the link opens; empty (the default) opens the offline help
// page installed beside the module.
#include <string>

#include "platform/module.h"

namespace ondamere {

inline constexpr const char* kMakerWebAddress = ONDAMERE_MAKER_WEB_ADDRESS;
inline constexpr const char* kHelpPageFile = "om.htm";

// What the link opens: the address setting, or the help page beside the module's file.
std::string helpPageAddress(platform::Module* module);

}  // namespace ondamere
