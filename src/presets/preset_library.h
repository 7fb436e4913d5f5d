// SPDX-License-Identifier: MIT
#pragma once
// The preset library loads and stores the current setting of one run of the filter (the run's
// block, engine/filter_run.h): "Last Used" and the user presets in the settings store, the
// built-in presets among the resources, the entries of the main dialog's preset box. The open
// main dialog registers its preset box here (`presetBox`, null while no dialog is open).
//
// The preset box, entries in this order (presetBoxEntries, listPresetBox):
//   1. the values of `registryKey` in enumeration order, at most 150, behind a prefix: '?' not a
//      valid record, '#' user mark set, '>' otherwise; the listing stops at the first value whose
//      name or data does not fit 63 characters and `recordSize` bytes;
//   2. the built-in presets found among the resources, by `displayName`, in kBuiltinPresetNames order;
//   3. "SAVE USER PRESET".
// Filling the dialog's box: put listPresetBox() in it, select entry 0, click the hidden button,
// and when the box identifier differs from the one stored on the surface (then store it), call
// selectPresetByName(">Last Used").
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "presets/preset_record.h"
#include "presets/settings_block.h"

namespace ondamere {

class PresetBoxSide;

inline constexpr int kMaxListedRegistryValues = 150;
inline constexpr std::size_t kPresetNameBuffer = 64;  // names of 63 characters at most are listed
inline constexpr std::string_view kSaveUserPreset = "SAVE USER PRESET";
inline constexpr std::string_view kNotValidPreset = "Not Valid Preset         ";

struct PresetBoxListing {
  std::vector<std::string> entries;  // the box texts, in box order
  int registryCount = 0;             // entries 0 to registryCount - 1 are registry values
};

// The box's entries as plain data (the dialog and the `ondamere presets` command share it). An
// empty key lists no registry values.
PresetBoxListing presetBoxEntries(std::string_view registryKey, std::int32_t recordSize = kRecordSize,
                                  std::uint8_t versionByte = kRecordVersion);

// The first entry equal to `text` without regard to case, searching from the second entry to the
// end, then the first; -1 when there is none.
int findBoxEntry(const std::vector<std::string>& entries, std::string_view text);

class PresetLibrary {
 public:
  // Over a block of its own, or over the run's current setting.
  PresetLibrary() : block(own_) {}
  explicit PresetLibrary(SettingsBlock& current) : block(current) {}
  PresetLibrary(const PresetLibrary&) = delete;
  PresetLibrary& operator=(const PresetLibrary&) = delete;

  // Loads "Last Used" when it is a valid record, otherwise selectPreset(0). An empty key means no
  // settings store at all. `block` is zero-filled first, so that a run that finds no setting
  // renders the all-zero record.
  void create(std::string_view registryKey, std::uint8_t versionByte, std::uint8_t revisionByte,
              PackingTable packingTable, std::int32_t recordSize);
  // After a successful final pass saves the setting as "Last Used", with the user mark cleared and
  // version, revision and checksum set; otherwise nothing.
  void finish(bool passSucceeded);

  // Loads box entry `index` (-1: the box has no selection): a registry value or, while a dialog
  // exists, a built-in preset or "SAVE USER PRESET". Returns 1.
  int selectPreset(int index);
  // Selects and loads the first entry whose text equals `text` without regard to case (searching
  // from the second entry on, then the first), entry 0 when there is none.
  void selectPresetByName(std::string_view text);
  // Rebuilds the list behind the dialog's box (presetBoxEntries of `registryKey`) and returns it.
  const std::vector<std::string>& listPresetBox();
  const std::vector<std::string>& boxEntries() const { return listing_.entries; }

  SettingsBlock& block;
  PackingTable packingTable = kPackingTable;
  std::string registryKey;
  // The box entry the dialog shows at first when it stands for the setting loaded (a stored preset
  // our own host chose); empty: ">Last Used".
  std::string chosenEntry;
  std::uint8_t versionByte = kRecordVersion;
  std::uint8_t revisionByte = kRecordRevision;
  std::int32_t recordSize = static_cast<std::int32_t>(kRecordSize);
  std::int32_t presetIndexBase = 8;
  // The main dialog's preset box while the dialog exists.
  PresetBoxSide* presetBox = nullptr;
  // The number of box entries that came from the registry and the resources.
  std::int32_t entryCount = 0;

 private:
  bool loadRecord(ConstRecord record);
  void showNotValidPreset();
  std::size_t recordBytes() const { return static_cast<std::size_t>(recordSize); }

  PresetBoxListing listing_;
  SettingsBlock own_;
};

}  // namespace ondamere
