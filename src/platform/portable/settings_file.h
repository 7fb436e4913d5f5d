// SPDX-License-Identifier: MIT
#pragma once
// The settings file of the portable backend (platform/settings_store.h): every value of every key, in the order in which the
// values were first written. All numbers are unsigned little-endian.
//
//   header  8 bytes  "ONDSTORE"
//           u32      format version, 1
//           u32      number of values
//           u32      CRC-32 of the 16 bytes above
//   value   u16      key length (at most kMaxKeyLength)
//           u16      name length (at most kMaxNameLength)
//           u32      type: 1 string, 3 binary
//           u32      data length (at most kMaxDataLength)
//           bytes    key, name, data
//           u32      CRC-32 of the value's bytes above
//
// Nothing follows the last value. The reader checks every size against the bytes that remain, so a
// damaged file yields the values before the first damaged one and a description of the damage.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ondamere::platform::settings {

inline constexpr std::uint32_t kFormatVersion = 1;
inline constexpr std::size_t kMaxKeyLength = 1024;
inline constexpr std::size_t kMaxNameLength = 16383;
inline constexpr std::size_t kMaxDataLength = 1 << 20;

struct Value {
  std::string key;
  std::string name;
  std::uint32_t type = 0;
  std::vector<std::uint8_t> data;
};

struct ParsedFile {
  std::vector<Value> values;  // the sound values, in file order
  std::string damage;         // empty when the whole file is sound
  std::size_t damageOffset = 0;
};

ParsedFile parseFile(std::span<const std::uint8_t> bytes);
std::vector<std::uint8_t> serializeFile(const std::vector<Value>& values);

// Keys and value names compare as the registry compares them: without regard to (ASCII) case.
bool sameName(std::string_view a, std::string_view b);
std::string foldedName(std::string_view text);  // lower-cased, for lookups

// Where the store lives: $ONDAMERE_SETTINGS; else $XDG_CONFIG_HOME/ondamere/settings.bin; else
// ~/.config/ondamere/settings.bin. Empty when there is no home folder.
std::string filePath();

}  // namespace ondamere::platform::settings
