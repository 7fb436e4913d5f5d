// SPDX-License-Identifier: MIT
#pragma once
// The preset box's entries for the page: [{"shown", "name", "builtIn", "valid", "record"}, ...],
// the record as 128 hexadecimal digits. Names are single-byte text, taken as Latin-1.
#include <string>
#include <vector>

#include "hosting/preset_catalogue.h"

namespace ondamere::web {

std::string presetsJson(const std::vector<hosting::CatalogueEntry>& entries);

}  // namespace ondamere::web
