// SPDX-License-Identifier: MIT
#include "presets/preset_library.h"

#include <algorithm>
#include <array>
#include <cctype>

#include "platform/message_box.h"
#include "platform/resources.h"
#include "presets/preset_box_side.h"
#include "presets/preset_names.h"
#include "presets/registry_access.h"

namespace ondamere {
namespace {

using RecordBuffer = std::array<std::uint8_t, kRecordSize>;

}  // namespace

PresetBoxListing presetBoxEntries(std::string_view registryKey, std::int32_t recordSize, std::uint8_t versionByte) {
  PresetBoxListing listing;
  const auto size = static_cast<std::size_t>(std::clamp<std::int32_t>(recordSize, 0, kRecordSize));
  for (int i = 0; !registryKey.empty() && i < kMaxListedRegistryValues; ++i) {
    RecordBuffer data{};
    std::string name;
    if (registryAccess(registryKey, name, std::span(data).first(size), i + 1) != 0) break;
    char prefix = kPresetPrefix;
    if (!isValidRecord(data, versionByte))
      prefix = kInvalidPrefix;
    else if (data[kUserMarkByte] & kUserMark)
      prefix = kUserMarkPrefix;
    prefixChar(name, prefix);
    listing.entries.push_back(std::move(name));
  }
  listing.registryCount = static_cast<int>(listing.entries.size());
  for (std::string_view resource : kBuiltinPresetNames) {
    if (platform::loadResource(kBuiltinPresetType, resource).empty()) continue;
    std::string text(resource);
    displayName(text);
    listing.entries.push_back(std::move(text));
  }
  listing.entries.emplace_back(kSaveUserPreset);
  return listing;
}

void PresetLibrary::create(std::string_view key, std::uint8_t version, std::uint8_t revision, PackingTable table,
                           std::int32_t size) {
  block = SettingsBlock{};
  presetBox = nullptr;
  packingTable = table;
  recordSize = std::clamp<std::int32_t>(size, 6, kRecordSize);  // the buffers here hold one record
  registryKey = key;
  versionByte = version;
  revisionByte = revision;
  if (!registryKey.empty()) {
    RecordBuffer lastUsed{};
    std::string name(kLastUsed);
    registryAccess(registryKey, name, std::span(lastUsed).first(recordBytes()), 0);
    if (isValidRecord(lastUsed, versionByte))
      std::copy(lastUsed.begin(), lastUsed.end(), block.bytes.begin());
    else
      selectPreset(0);
  }
  presetIndexBase = 8;
}

void PresetLibrary::finish(bool passSucceeded) {
  if (!passSucceeded) return;
  sealRecord(std::span(block.bytes).first(recordBytes()), false, versionByte, revisionByte);
  if (!registryKey.empty()) saveLastUsed(registryKey, std::span(block.bytes).first(recordBytes()));
}

// Takes a valid record as the current setting and shows it. The engine's own ParameterSet is
// rewritten from the controls or the block at the start of every pass, so the controls are fed
// from a scratch copy.
bool PresetLibrary::loadRecord(ConstRecord record) {
  if (!isValidRecord(record, versionByte)) return false;
  block = SettingsBlock{};
  std::copy_n(record.begin(), recordBytes(), block.bytes.begin());
  if (presetBox) {
    ParameterSet params{};
    unpackRecord(recordOf(block), params, packingTable);
    applyToControls(presetBox->parameterControls(), params, packingTable);
    presetBox->forcePreviewRender();
  }
  return true;
}

// Owned by the main dialog when one exists; before any dialog, without an owner.
void PresetLibrary::showNotValidPreset() {
  platform::showMessageBox({std::string(kNotValidPreset), "Error", platform::MessageIcon::Error,
                            presetBox ? presetBox->dialogWindow() : nullptr});
}

int PresetLibrary::selectPreset(int index) {
  if (index == -1) {
    index = entryCount - presetIndexBase;
    if (index < 0) index = entryCount - 2;
  }
  // While the box shows the values, only its registry entries stand for registry values: a value
  // the listing left out (past 150, or after one it could not read) is not loaded in their place.
  const bool registryEntry = index >= 0 && !registryKey.empty() &&
                             (!presetBox || listing_.entries.empty() || index < listing_.registryCount);
  RecordBuffer data{};
  std::string name;
  if (registryEntry && registryAccess(registryKey, name, std::span(data).first(recordBytes()), index + 1) == 0) {
    if (!loadRecord(data)) showNotValidPreset();
    if (presetBox) {
      presetBox->selectEntry(index);
      presetBox->setPresetIndex(index);
    }
  } else if (presetBox && index >= 0 && static_cast<std::size_t>(index) < listing_.entries.size()) {
    std::string resource = listing_.entries[static_cast<std::size_t>(index)];
    resourceName(resource);
    const auto bytes = platform::loadResource(kBuiltinPresetType, resource);
    if (bytes.empty()) {
      presetBox->editUserPreset();  // "SAVE USER PRESET"
    } else {
      presetBox->selectEntry(index);
      RecordBuffer builtin{};
      std::copy_n(bytes.begin(), std::min(bytes.size(), recordBytes()), builtin.begin());
      if (loadRecord(builtin)) {
        presetBox->selectEntry(index);
        presetBox->setPresetIndex(index);
      }
    }
  }
  if (presetBox) presetBox->clickHiddenButton();
  return 1;
}

int findBoxEntry(const std::vector<std::string>& entries, std::string_view text) {
  for (std::size_t i = 1; i <= entries.size(); ++i) {
    const std::size_t at = i % entries.size();  // the second entry to the end, then the first
    if (sameValueName(entries[at], text)) return static_cast<int>(at);
  }
  return -1;
}

void PresetLibrary::selectPresetByName(std::string_view text) {
  const int found = std::max(findBoxEntry(listing_.entries, text), 0);
  if (presetBox) presetBox->selectEntry(found);
  selectPreset(found);
}

const std::vector<std::string>& PresetLibrary::listPresetBox() {
  listing_ = presetBoxEntries(registryKey, recordSize, versionByte);
  entryCount = static_cast<std::int32_t>(listing_.entries.size()) - 1;
  return listing_.entries;
}

}  // namespace ondamere
