// SPDX-License-Identifier: MIT
#pragma once
// Colours given on the command line as RRGGBB (an optional leading '#').
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace ondamere::cli {

inline std::optional<std::array<std::uint8_t, 3>> parseColour(std::string_view text) {
  if (!text.empty() && text.front() == '#') text.remove_prefix(1);
  if (text.size() != 6) return std::nullopt;
  std::array<std::uint8_t, 3> rgb{};
  for (std::size_t i = 0; i < 6; ++i) {
    char c = text[i];
    int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (digit < 0) return std::nullopt;
    rgb[i / 2] = static_cast<std::uint8_t>(rgb[i / 2] * 16 + digit);
  }
  return rgb;
}

}  // namespace ondamere::cli
