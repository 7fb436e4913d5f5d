// SPDX-License-Identifier: MIT
#pragma once
// What may be stored as a user preset: a name that shows as it is (no control character; on
// Linux, valid UTF-8), and no more presets than the preset box lists beside "Last Used".
#include <cstddef>
#include <string>
#include <string_view>

#include "presets/preset_library.h"

namespace ondamere {

// The box lists at most kMaxListedRegistryValues values; one place stays for "Last Used".
inline constexpr int kMaxUserPresets = kMaxListedRegistryValues - 1;
// A user preset's name has at most this many bytes, without the mark (a trailing '`').
inline constexpr std::size_t kMaxPresetNameLength = 22;

// Why `name` cannot name a preset ("a control character at byte 3"), or empty when it can.
// `utf8`: the name must be valid UTF-8 without C1 controls or bidirectional embeddings,
// overrides and isolates (text from the command line or GIMP, not the dialog's single-byte text,
// whose bytes 0x80 to 0x9F are letters and signs in the Windows code page).
std::string presetNameProblem(std::string_view name, bool utf8);

// `name` as a terminal may show it: the bytes of control characters (C0, DEL, C1, also as a
// single byte) and of bidirectional controls as \xNN; everything else as it is.
std::string escapedPresetName(std::string_view name);

// Whether storing user preset `name` under `key` keeps every value listed: it replaces one, or
// fewer than kMaxUserPresets are stored.
bool userPresetFits(std::string_view key, std::string_view name);

}  // namespace ondamere
