// SPDX-License-Identifier: MIT
#include "hosting/preset_catalogue.h"

#include <algorithm>
#include <cctype>

#include "hosting/hosting_error.h"
#include "platform/resources.h"
#include "platform/settings_store.h"
#include "presets/preset_library.h"
#include "presets/preset_names.h"
#include "presets/registry_access.h"
#include "presets/user_preset_rules.h"

namespace ondamere::hosting {
bool sameName(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

std::vector<CatalogueEntry> presetCatalogue() {
  // The box stops quietly at a store it cannot read; the command says so.
  std::array<std::uint8_t, 1> probe{};
  if (const int status = platform::querySetting(kRegistryKey, kLastUsed, probe);
      status == platform::kSettingsAccessDenied)
    throw HostingError(HostingFailure::Setting, "cannot read the settings store: " + platform::describeSettingsFailure(status));
  PresetBoxListing listing = presetBoxEntries(kRegistryKey);
  std::vector<CatalogueEntry> catalogue;
  // The last entry opens the preset-name dialog; it is no preset.
  for (std::size_t i = 0; i + 1 < listing.entries.size(); ++i) {
    CatalogueEntry entry;
    entry.shown = listing.entries[i];
    if (static_cast<int>(i) < listing.registryCount) {
      // Entry i of the box is value number i of the store.
      std::string name;
      registryAccess(kRegistryKey, name, entry.record, static_cast<int>(i) + 1);
      entry.name = name;
      entry.valid = isValidRecord(ConstRecord(entry.record));
    } else {
      entry.name = entry.shown;
      entry.builtIn = true;
      std::string resource = entry.shown;
      resourceName(resource);
      std::span<const std::uint8_t> bytes = platform::loadResource(kBuiltinPresetType, resource);
      if (bytes.size() >= kRecordSize) {
        std::copy_n(bytes.begin(), kRecordSize, entry.record.begin());
        entry.valid = isValidRecord(ConstRecord(entry.record));
      }
    }
    catalogue.push_back(std::move(entry));
  }
  return catalogue;
}

CatalogueEntry findPreset(std::string_view name) {
  std::vector<CatalogueEntry> catalogue = presetCatalogue();
  for (const CatalogueEntry& entry : catalogue)
    if (sameName(entry.shown, name)) return entry;
  for (const CatalogueEntry& entry : catalogue)
    if (sameName(entry.name, name)) return entry;
  // A value the box leaves out (a store with more than it lists) is still found by its name.
  CatalogueEntry stored;
  stored.name = std::string(name);
  cleanPresetName(stored.name);
  stored.shown = stored.name;
  if (registryAccess(kRegistryKey, stored.name, stored.record, 0) == 0) {
    stored.valid = isValidRecord(ConstRecord(stored.record));
    return stored;
  }
  if (const std::string problem = presetNameProblem(name, true); !problem.empty())
    throw HostingError(HostingFailure::Setting, "no preset is named so: the name has " + problem);
  throw HostingError(HostingFailure::Setting, "no preset is named '" + std::string(name) + "' (`ondamere presets` lists them)");
}

RecordBytes presetRecord(std::string_view name) {
  CatalogueEntry entry = findPreset(name);
  if (!entry.valid)
    throw HostingError(HostingFailure::Setting, "the preset '" + entry.name + "' is not a valid record (shown as ?" +
                                              entry.name + ")");
  return entry.record;
}

RecordBytes settingThePluginLoads() {
  PresetLibrary library;
  library.create(kRegistryKey, kRecordVersion, kRecordRevision, kPackingTable,
                 static_cast<std::int32_t>(kRecordSize));
  RecordBytes record{};
  std::copy_n(library.block.bytes.begin(), kRecordSize, record.begin());
  return record;
}

}  // namespace ondamere::hosting
