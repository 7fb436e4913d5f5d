// SPDX-License-Identifier: MIT
#include "ui/dialogs/dialog_addresses.h"

#include "platform/module.h"
#include "ui/ui_context.h"

namespace ondamere {

std::string helpPageAddress(platform::Module* module) {
  if (*ONDAMERE_HELP_PAGE_ADDRESS) return ONDAMERE_HELP_PAGE_ADDRESS;
  constexpr std::size_t kPathLimit = 4096;
  return pluginsDirectory(platform::moduleFileName(module, kPathLimit)) + kHelpPageFile;
}

}  // namespace ondamere
