// SPDX-License-Identifier: MIT
#pragma once
// Module resources: built-in presets (type "2000"), skin bitmaps ("BITMAP"), cursors, dialog templates.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ondamere::platform {

// The bytes of one resource, or an empty span when the module has none of that type and name.
// Names compare without regard to case, as on Windows.
std::span<const std::uint8_t> loadResource(std::string_view type, std::string_view name);

// The names of every resource of a type, in the order the module lists them.
std::vector<std::string> resourceNames(std::string_view type);

}  // namespace ondamere::platform
