// SPDX-License-Identifier: MIT
#pragma once
// Names of presets: resource names ("SIDE_VIEW") and box texts ("Side View"), prefix characters.
#include <array>
#include <string>
#include <string_view>

namespace ondamere {

// The built-in presets (resources of type 2000), in the order the preset box lists them.
inline constexpr std::array<std::string_view, 7> kBuiltinPresetNames{
    "ALIGHTING", "MY_HOME", "POND", "SIDE_VIEW", "TRACK_CURVE", "ONDAMERE", "WHIRLPOOL"};
inline constexpr std::string_view kBuiltinPresetType = "2000";

// Prefixes of registry entries in the box: not a valid record, user mark set, otherwise.
inline constexpr char kInvalidPrefix = '?';
inline constexpr char kUserMarkPrefix = '#';
inline constexpr char kPresetPrefix = '>';

// Resource name to box text, in place: "SIDE_VIEW" becomes "Side View".
void displayName(std::string& text);
// Box text to resource name, in place: "Side View" becomes "SIDE_VIEW".
void resourceName(std::string& text);
// Drops one leading prefix character ('#', '>' or '?'), then every trailing space.
void cleanPresetName(std::string& text);
void prefixChar(std::string& text, char c);
// Value names compare as the registry compares them: without regard to (ASCII) case.
bool sameValueName(std::string_view a, std::string_view b);

}  // namespace ondamere
