// SPDX-License-Identifier: MIT
#pragma once
// The seven built-in presets as parameter values, in box order, with their stored checksums.
// resources/presets/*.bin are the packing of this table (make_builtin_presets writes them).
#include <array>
#include <cstdint>
#include <string_view>

#include "presets/parameter_set.h"

namespace ondamere::test {

struct BuiltinPreset {
  std::string_view file;  // resources/presets/<file>.bin
  std::uint32_t checksum;
  std::array<std::int32_t, kParamCount> values;
};

inline constexpr std::array<BuiltinPreset, 7> kBuiltinTable{{
    {"alighting", 0x05A31DDD,
     {84, 84, 109, 99, 80, 20, 25, 50, 60, 15, 50, 100, 0, 1, 2560, 7780, 0x3CBD9E3, 50, 50, 1436, 50, 20, 35, 50,
      50, 0, 0, 2, 2, 0, 0}},
    {"my_home", 0xB43F8E7A,
     {79, 99, 49, 99, 60, 60, 50, 50, 100, 100, 40, 40, 2, 2, 404, 7775, 0x3CBD9E3, 50, 50, 1436, 50, 75, 50, 50,
      70, 0, 2, 2, 2, 0, 0}},
    {"pond", 0x91EBAB74,
     {74, 74, 79, 99, 30, 65, 75, 17, 50, 70, 65, 65, 0, 0, 3210, 2650, 0x3CBD9E3, 53, 50, 1436, 50, 50, 50, 50, 50,
      6, 8, 2, 2, 0, 0}},
    {"side_view", 0x6E75FE1B,
     {169, 84, 164, 99, 60, 10, 0, 50, 0, 0, 90, 100, 1, 1, 3225, 7760, 0x3CBD9E3, 70, 50, 1436, 20, 35, 50, 50, 60,
      0, 0, 2, 2, 0, 0}},
    {"track_curve", 0x76139569,
     {84, 34, 84, 24, 69, 40, 30, 60, 100, 70, 100, 100, 2, 1, 30, 7775, 0x3CBD9E3, 50, 50, 1436, 70, 15, 50, 80,
      50, 2, 2, 2, 2, 0, 0}},
    {"ondamere", 0x20AAE75B,
     {49, 94, 34, 64, 30, 30, 40, 55, 50, 50, 65, 75, 0, 0, 2560, 9306, 0x3CBD9E3, 80, 50, 1436, 50, 50, 75, 80, 50,
      2, 0, 2, 2, 0, 0}},
    {"whirlpool", 0xE114876E,
     {69, 99, 79, 69, 80, 40, 25, 35, 80, 50, 50, 50, 0, 0, 1677, 7770, 0x3CBD9E3, 60, 50, 1436, 50, 50, 66, 50, 65,
      0, 2, 2, 2, 0, 0}},
}};

inline ParameterSet parametersOf(const BuiltinPreset& preset) {
  ParameterSet params{};
  for (int i = 0; i < kParamCount; ++i) params[static_cast<std::size_t>(i)] = preset.values[static_cast<std::size_t>(i)];
  return params;
}

}  // namespace ondamere::test
