// SPDX-License-Identifier: MIT
#pragma once
// The request of the host's colour services (natural alignment: 36 bytes on 32-bit hosts, 56 on
// 64-bit ones).
#include <cstdint>

#include "host/host_types.h"

namespace ondamere::host {

inline constexpr std::int16_t kColorServicesChooseColor = 0;
inline constexpr std::int16_t kColorSpaceRGB = 0;

struct ColorServicesInfo {
  std::int32_t infoSize;  // sizeof(ColorServicesInfo)
  std::int16_t selector;
  std::int16_t sourceSpace;
  std::int16_t resultSpace;
  Boolean resultGamutInfoValid;
  Boolean resultInGamut;
  void* reservedSourceSpaceInfo;  // must be null
  void* reservedResultSpaceInfo;  // must be null
  std::int16_t colorComponents[4];  // RGB: red, green, blue (0..255), unused
  void* reserved;                   // must be null
  union {
    unsigned char* pickerPrompt;  // length-prefixed text, or null
    Point* globalSamplePoint;
    std::int32_t specialColorID;
  } selectorParameter;
};

}  // namespace ondamere::host
