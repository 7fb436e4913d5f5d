// SPDX-License-Identifier: MIT
#pragma once
// The 64 bytes of a built-in preset, packed from scratch: version 3, revision 2, nothing else set.
#include <array>
#include <cstdint>

#include "presets/builtin_table.h"
#include "presets/preset_record.h"

namespace ondamere::test {

inline std::array<std::uint8_t, kRecordSize> packBuiltin(const BuiltinPreset& preset) {
  std::array<std::uint8_t, kRecordSize> record{};
  record[4] = kRecordVersion;
  packParameters(parametersOf(preset), record);
  return record;
}

}  // namespace ondamere::test
