// SPDX-License-Identifier: MIT
#pragma once
// The stored preset a run starts from unchanged, which our own host procedure lends the module
// (host/own_host.h) so that its dialog's preset box shows that preset instead of ">Last Used".
#include <cstdint>
#include <optional>
#include <string>

namespace ondamere::hosting {

// `shown`: the preset box's text of the chosen preset (CatalogueEntry::shown); none: nothing lent.
void lendChosenPreset(std::optional<std::string> shown);
bool chosenPresetLent();
// Answers the module's request for it; false for another selector.
bool answerChosenPreset(std::int16_t selector, std::intptr_t* data);

}  // namespace ondamere::hosting
