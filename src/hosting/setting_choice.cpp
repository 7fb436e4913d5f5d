// SPDX-License-Identifier: MIT
#include "hosting/setting_choice.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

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

// The values the dialog shows: "0 to 100", or per sub-field "x 0 to 50 (bits 0-6), y ...".
std::string shownRange(int index) {
  const SubFields fields = subFields(index);
  if (fields.count == 1) return "0 to " + std::to_string(fields[0].largest);
  std::string text;
  for (const SubField& f : fields) {
    if (!text.empty()) text += ", ";
    text += std::string(f.name) + " 0 to " + std::to_string(f.largest) + " (bits " + std::to_string(f.shift) + "-" +
            std::to_string(f.shift + f.bits - 1) + ")";
  }
  return text + ", at most " + std::to_string(maxStoredValue(index)) + " in all";
}

std::int32_t parseValue(std::string_view option, std::string_view name, std::string_view text, int index) {
  std::string_view digits = text;
  const bool negative = !digits.empty() && digits.front() == '-';
  if (negative) digits.remove_prefix(1);
  int base = 10;
  if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
    base = 16;
    digits.remove_prefix(2);
  }
  std::uint64_t value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
  if (digits.empty() || (error != std::errc() && error != std::errc::result_out_of_range) ||
      end != digits.data() + digits.size())
    settingError(std::string(option) + " " + std::string(name) + ": '" + std::string(text) + "' is not a whole number");
  if ((negative && value != 0) || error == std::errc::result_out_of_range ||
      value > static_cast<std::uint64_t>(maxStoredValue(index)) || !shownByDialog(index, std::int64_t(value)))
    settingError(std::string(option) + " " + std::string(name) + ": " + std::string(text) + " is outside the parameter's range, " +
                 shownRange(index));
  return static_cast<std::int32_t>(value);
}

}  // namespace

std::vector<std::pair<int, std::int32_t>> parseAssignments(std::string_view text, std::string_view option) {
  std::vector<std::pair<int, std::int32_t>> changes;
  while (!text.empty()) {
    std::size_t comma = text.find(',');
    std::string_view item = trim(text.substr(0, comma));
    text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    if (item.empty()) continue;
    std::size_t equals = item.find('=');
    if (equals == std::string_view::npos) settingError(std::string(option) + " takes NAME=VALUE, not '" + std::string(item) + "'");
    std::string_view name = trim(item.substr(0, equals));
    int index = paramIndexByName(name);
    if (index < 0)
      settingError(std::string(option) + ": no parameter is named '" + std::string(name) + "' (`ondamere presets show Pond` lists them)");
    changes.emplace_back(index, parseValue(option, name, trim(item.substr(equals + 1)), index));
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
