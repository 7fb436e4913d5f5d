// SPDX-License-Identifier: MIT
#include "hosting/chosen_preset.h"

#include <utility>

namespace ondamere::hosting {
namespace {
std::optional<std::string> lent;
}  // namespace

void lendChosenPreset(std::optional<std::string> shown) { lent = std::move(shown); }

const char* lentChosenPreset() { return lent ? lent->c_str() : nullptr; }

}  // namespace ondamere::hosting
