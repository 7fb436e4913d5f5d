// SPDX-License-Identifier: MIT
#pragma once
// The stored preset a run starts from unchanged, which our own host procedure lends the module
// (host/own_host.h) so that its dialog's preset box shows that preset instead of ">Last Used".
#include <optional>
#include <string>

namespace ondamere::hosting {

// `shown`: the preset box's text of the chosen preset (CatalogueEntry::shown); none: nothing lent.
void lendChosenPreset(std::optional<std::string> shown);
// The text lent, or null.
const char* lentChosenPreset();

}  // namespace ondamere::hosting
