// SPDX-License-Identifier: MIT
#pragma once
// Asking the host's colour picker for a colour through its colour services.
//
// The request is the interface's own structure, sized for the word size (36 bytes on 32-bit hosts,
// 56 on 64-bit ones), zeroed, with RGB in and out. Hosts may have no colour services at all.
#include <array>
#include <cstdint>
#include <cstring>

#include "host/color_services.h"
#include "host/filter_record.h"

namespace ondamere::host {

using Rgb = std::array<std::uint8_t, 3>;

// Shows the host's picker starting at `colour`. True with the chosen colour in `colour`; false,
// with `colour` unchanged, when the host has no colour services or answers anything but 0 (a cancel).
inline bool pickHostColour(const FilterRecord& record, Rgb& colour) {
  if (!record.colorServices) return false;
  ColorServicesInfo info;
  std::memset(&info, 0, sizeof info);
  info.infoSize = static_cast<std::int32_t>(sizeof info);
  info.selector = kColorServicesChooseColor;
  info.sourceSpace = kColorSpaceRGB;
  info.resultSpace = kColorSpaceRGB;
  for (std::size_t i = 0; i < 3; ++i) info.colorComponents[i] = colour[i];
  if (record.colorServices(&info) != kResultOk) return false;
  for (std::size_t i = 0; i < 3; ++i) colour[i] = static_cast<std::uint8_t>(info.colorComponents[i] & 0xFF);
  return true;
}

}  // namespace ondamere::host
