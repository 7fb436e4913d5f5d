// SPDX-License-Identifier: MIT
#pragma once
// The setting that a host hands to the plug-in: a preset, a record file, and parameter changes
// over either (or over the setting the plug-in would load by itself).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "presets/preset_record.h"

namespace ondamere::hosting {

using RecordBytes = std::array<std::uint8_t, kRecordSize>;

// (parameter index, stored value) pairs from "name=value,name=value": names in any case, values
// in the dialog's numbers (dialog_values.h). Throws HostingError (Setting), its message naming
// `option`, the command-line option the text came from, and the dialog's form of a bad value.
std::vector<std::pair<int, std::int32_t>> parseAssignments(std::string_view text, std::string_view option = "--set");

// Reads a 64-byte record file and checks it. Throws HostingError (Setting).
RecordBytes readRecordFile(const std::string& path);

struct SettingRequest {
  std::optional<std::string> preset;      // a name as the preset box shows it
  std::optional<std::string> recordFile;  // a 64-byte record
  std::vector<std::pair<int, std::int32_t>> changes;
  bool any() const { return preset || recordFile || !changes.empty(); }
};

// The record to run with. Without a preset or record file the changes apply to the setting the
// plug-in would load; on a store without "Last Used" (where the plug-in would render the all-zero
// setting), to the preset the dialog starts with, whose name then goes to *firstTimeDefault.
// Throws HostingError (Setting).
RecordBytes resolveSetting(const SettingRequest& request, std::string* firstTimeDefault = nullptr);

// `record` with parameters changed by index.
RecordBytes withChanges(RecordBytes record, const std::vector<std::pair<int, std::int32_t>>& changes);

}  // namespace ondamere::hosting
