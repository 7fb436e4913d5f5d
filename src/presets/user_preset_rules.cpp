// SPDX-License-Identifier: MIT
#include "presets/user_preset_rules.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/settings_store.h"
#include "presets/preset_names.h"
#include "presets/registry_access.h"

namespace ondamere {
namespace {

// The length of the UTF-8 sequence at `at`, or 0 when it is not one (overlong forms, surrogates
// and values past U+10FFFF included).
std::size_t utf8Length(std::string_view s, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) return 1;
  std::size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
  if (length == 0 || at + length > s.size()) return 0;
  for (std::size_t i = 1; i < length; ++i)
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
  const unsigned char second = byte(at + 1);
  if ((lead == 0xE0 && second < 0xA0) || (lead == 0xED && second > 0x9F) || (lead == 0xF0 && second < 0x90) ||
      (lead == 0xF4 && second > 0x8F))
    return 0;
  return length;
}

// The code point of the valid sequence of `length` bytes at `at`.
char32_t codePoint(std::string_view s, std::size_t at, std::size_t length) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[at + i]); };
  if (length == 1) return byte(0);
  char32_t value = byte(0) & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) value = value << 6 | (byte(i) & 0x3F);
  return value;
}

// What a terminal or the box would act on instead of showing: C0 and C1 controls, DEL, and the
// bidirectional embeddings, overrides and isolates that reorder the text around them.
enum class Hidden { None, Control, Bidirectional };

Hidden hiddenKind(char32_t c) {
  if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) return Hidden::Control;
  if ((c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069)) return Hidden::Bidirectional;
  return Hidden::None;
}

}  // namespace

std::string presetNameProblem(std::string_view name, bool utf8) {
  for (std::size_t at = 0; at < name.size();) {
    const unsigned char c = static_cast<unsigned char>(name[at]);
    if (c < 0x20 || c == 0x7F) return "a control character at byte " + std::to_string(at + 1);
    const std::size_t length = utf8 ? utf8Length(name, at) : 1;
    if (length == 0) return "a byte that is not UTF-8 at byte " + std::to_string(at + 1);
    if (utf8) {
      const Hidden hidden = hiddenKind(codePoint(name, at, length));
      if (hidden == Hidden::Control) return "a control character at byte " + std::to_string(at + 1);
      if (hidden == Hidden::Bidirectional)
        return "a bidirectional control character at byte " + std::to_string(at + 1);
    }
    at += length;
  }
  return "";
}

std::string escapedPresetName(std::string_view name) {
  std::string shown;
  for (std::size_t at = 0; at < name.size();) {
    const std::size_t length = std::max<std::size_t>(utf8Length(name, at), 1);
    const bool whole = utf8Length(name, at) != 0;
    const char32_t c = whole ? codePoint(name, at, length) : static_cast<unsigned char>(name[at]);
    if (hiddenKind(c) != Hidden::None) {
      for (std::size_t i = 0; i < length; ++i) {
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(name[at + i]));
        shown += escaped;
      }
    } else {
      shown.append(name.substr(at, length));
    }
    at += length;
  }
  return shown;
}

bool userPresetFits(std::string_view key, std::string_view name) {
  int presets = 0;
  for (int i = 0;; ++i) {
    std::array<std::uint8_t, kRecordSize> data{};
    std::string stored;
    const int result = registryAccess(key, stored, data, i + 1);
    if (result == 0 && sameValueName(stored, name)) return true;
    if (result != 0 && result != platform::kSettingsMoreData) break;  // one too long to read still counts
    if (result != 0 || !sameValueName(stored, kLastUsed)) ++presets;
  }
  return presets < kMaxUserPresets;
}

}  // namespace ondamere
