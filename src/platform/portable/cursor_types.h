// SPDX-License-Identifier: MIT
#pragma once
// A cursor of the portable backend: 32-bit pixels (alpha in the top byte, then red, green, blue)
// and the hot spot. The arrow is the system's own and has no pixels here.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "platform/geometry.h"

namespace ondamere::platform {

struct Cursor {
  std::int32_t width = 0;
  std::int32_t height = 0;
  Point hotSpot;
  std::vector<std::uint32_t> argb;  // rows top to bottom; empty for the system arrow
};

// A Windows .cur file with one 1-, 24- or 32-bit image and its transparency mask.
std::optional<Cursor> decodeCursorFile(std::span<const std::uint8_t> bytes);

}  // namespace ondamere::platform
