// SPDX-License-Identifier: MIT
#include "hosting/preset_catalogue.h"
#include "hosting/setting_choice.h"
#include "platform/settings_store.h"
#include "presets/registry_access.h"

namespace ondamere::hosting {
namespace {

bool lastUsedStored() {
  std::array<std::uint8_t, kRecordSize> probe{};
  std::size_t length = 0;
  return platform::querySetting(kRegistryKey, kLastUsed, probe, &length) != platform::kSettingsNotFound;
}

// Without "Last Used" the plug-in repeating the filter would render the all-zero setting (a
// darkened copy); a first-time user gets the first preset of the dialog's box instead.
RecordBytes startingSetting(std::string* firstTimeDefault) {
  if (lastUsedStored()) return settingThePluginLoads();
  for (const CatalogueEntry& entry : presetCatalogue()) {
    if (!entry.valid) continue;
    if (firstTimeDefault) *firstTimeDefault = entry.name;
    return entry.record;
  }
  return settingThePluginLoads();
}

}  // namespace

RecordBytes resolveSetting(const SettingRequest& request, std::string* firstTimeDefault) {
  RecordBytes record = request.recordFile ? readRecordFile(*request.recordFile)
                       : request.preset   ? presetRecord(*request.preset)
                                          : startingSetting(firstTimeDefault);
  return withChanges(record, request.changes);
}

RecordBytes withChanges(RecordBytes record, const std::vector<std::pair<int, std::int32_t>>& changes) {
  if (changes.empty()) return record;
  ParameterSet params{};
  unpackRecord(ConstRecord(record), params);
  for (auto [index, value] : changes) params[static_cast<std::size_t>(index)] = value;
  record[4] = kRecordVersion;
  packParameters(params, Record(record));
  return record;
}

}  // namespace ondamere::hosting
