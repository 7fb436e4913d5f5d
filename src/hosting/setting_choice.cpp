// SPDX-License-Identifier: MIT
#include "hosting/setting_choice.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "hosting/dialog_values.h"
#include "hosting/hosting_error.h"
#include "presets/parameter_set.h"

namespace ondamere::hosting {
namespace {

[[noreturn]] void settingError(const std::string& message) { throw HostingError(HostingFailure::Setting, message); }

std::string_view trim(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

}  // namespace

// Items are split at commas; an item without '=' is the next part of a value that has several
// ("lighting=-5,10").
std::vector<std::pair<int, std::int32_t>> parseAssignments(std::string_view text, std::string_view option) {
  std::vector<std::string_view> items;
  while (!text.empty()) {
    const std::size_t comma = text.find(',');
    items.push_back(trim(text.substr(0, comma)));
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
  }
  std::vector<std::pair<int, std::int32_t>> changes;
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string_view item = items[i];
    if (item.empty()) continue;
    const std::size_t equals = item.find('=');
    if (equals == std::string_view::npos) settingError(std::string(option) + " takes NAME=VALUE, not '" + std::string(item) + "'");
    const std::string_view name = trim(item.substr(0, equals));
    const int index = paramIndexByName(name);
    if (index < 0)
      settingError(std::string(option) + ": no parameter is named '" + std::string(name) + "' (`ondamere presets --help` lists them)");
    std::vector<std::string_view> parts{trim(item.substr(equals + 1))};
    while (int(parts.size()) < shownParts(index) && i + 1 < items.size() && items[i + 1].find('=') == std::string_view::npos)
      parts.push_back(items[++i]);
    changes.emplace_back(index, storedValue(index, parts, option));
  }
  return changes;
}

// Only a regular file is opened (a FIFO or device could block or never end), and at most one
// byte more than a record is read.
RecordBytes readRecordFile(const std::string& path) {
  std::error_code error;
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (!error && status.type() != std::filesystem::file_type::regular)
    settingError("cannot read " + path + ": not a regular file");
  std::ifstream in(path, std::ios::binary);
  if (!in) settingError("cannot read " + path + ": " + std::strerror(errno));
  std::array<char, kRecordSize + 1> bytes{};
  in.read(bytes.data(), bytes.size());
  if (in.bad()) settingError("cannot read " + path);
  const auto size = static_cast<std::size_t>(in.gcount());
  if (size != kRecordSize)
    settingError(path + ": a preset record has 64 bytes, this file " +
                 (size > kRecordSize ? std::string("more") : std::to_string(size)));
  RecordBytes record{};
  std::memcpy(record.data(), bytes.data(), kRecordSize);
  if (!isValidRecord(ConstRecord(record)))
    settingError(path + ": not a valid preset record (wrong checksum or version)");
  return record;
}

}  // namespace ondamere::hosting
