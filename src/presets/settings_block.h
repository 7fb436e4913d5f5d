// SPDX-License-Identifier: MIT
#pragma once
// The 256-byte unit in which a setting is held, compared and kept in the undo history.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace ondamere {

inline constexpr std::size_t kRecordSize = 64;
inline constexpr std::size_t kSettingsBlockSize = 256;

struct SettingsBlock {
  // Bytes 0 to 63 are the preset record; the rest is zero-filled and never read.
  std::array<std::uint8_t, kSettingsBlockSize> bytes{};
};

// Two blocks are the same setting when bytes 6 to 63 agree; checksum, version and revision
// (bytes 0 to 5) take no part.
inline bool sameSetting(const SettingsBlock& a, const SettingsBlock& b) {
  return std::memcmp(a.bytes.data() + 6, b.bytes.data() + 6, kRecordSize - 6) == 0;
}

}  // namespace ondamere
