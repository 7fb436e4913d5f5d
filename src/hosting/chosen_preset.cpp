// SPDX-License-Identifier: MIT
#include "hosting/chosen_preset.h"

#include <utility>

#include "host/own_host.h"

namespace ondamere::hosting {
namespace {
std::optional<std::string> lent;
}  // namespace

void lendChosenPreset(std::optional<std::string> shown) { lent = std::move(shown); }

bool chosenPresetLent() { return lent.has_value(); }

bool answerChosenPreset(std::int16_t selector, std::intptr_t* data) {
  if (selector != host::kHostProcChosenPreset) return false;
  if (data && lent) *data = reinterpret_cast<std::intptr_t>(lent->c_str());
  return true;
}

}  // namespace ondamere::hosting
