// SPDX-License-Identifier: MIT
#pragma once
// The presets as the dialog's preset box lists them: the values of the settings store (user
// presets and "Last Used") behind "#", ">" or "?", then the built-in presets.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "hosting/setting_choice.h"

namespace ondamere::hosting {

struct CatalogueEntry {
  std::string shown;  // the text of the box: "#Mine", ">Last Used", "?Broken", "Pond"
  std::string name;   // the store's value name, or the built-in preset's display name
  bool builtIn = false;
  bool valid = false;
  RecordBytes record{};
};

std::vector<CatalogueEntry> presetCatalogue();

// Names compare as the settings store compares them: without regard to case.
bool sameName(std::string_view a, std::string_view b);

// The entry a name stands for: the box text or the bare name, without regard to case; the first
// match in the box's order. Throws HostingError (Setting) when there is none.
CatalogueEntry findPreset(std::string_view name);

// The record of a named preset; throws HostingError (Setting) when it is unknown or
// invalid.
RecordBytes presetRecord(std::string_view name);

// The setting the plug-in starts from when nothing is chosen.
RecordBytes settingThePluginLoads();

}  // namespace ondamere::hosting
