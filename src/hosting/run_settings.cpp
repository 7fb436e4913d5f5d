// SPDX-License-Identifier: MIT
#include "hosting/run_settings.h"

#include <cstdio>

#include "hosting/hosting_error.h"
#include "platform/run_settings.h"
#include "platform/settings_store.h"
#include "presets/registry_access.h"

namespace ondamere::hosting {
namespace {

[[noreturn]] void storeFailed(const std::string& what, int status) {
  throw HostingError(HostingFailure::Setting, what + ": " + platform::describeSettingsFailure(status));
}

void holdBytes(const std::string& path, std::span<const std::uint8_t> bytes) {
  if (const int status = platform::writeRunFile(path.c_str(), bytes); status != platform::kSettingsOk)
    storeFailed("cannot write the run's settings", status);
}

const std::string* lent = nullptr;  // the live run's file

}  // namespace

const char* lentRunFile() { return lent ? lent->c_str() : nullptr; }

RunSettings::RunSettings(const std::optional<RecordBytes>& chosen) {
  removeStaleRunFiles();
  path_ = createRunFile();
  try {
    // Read also when a setting is chosen: a store that cannot be read fails the run before it starts.
    RecordBytes stored{};
    std::size_t length = 0;
    const int status = platform::querySetting(kRegistryKey, kLastUsed, stored, &length);
    if (status != platform::kSettingsOk && status != platform::kSettingsNotFound && status != platform::kSettingsMoreData)
      storeFailed("cannot read \"Last Used\"", status);  // a longer value is one the plug-in ignores
    if (chosen) holdBytes(path_, *chosen);
    else if (status == platform::kSettingsOk) holdBytes(path_, std::span(stored).first(length));
  } catch (...) {
    std::remove(path_.c_str());
    throw;
  }
  lent = &path_;
}

RunSettings::~RunSettings() {
  if (lent == &path_) lent = nullptr;
  std::remove(path_.c_str());
}

void RunSettings::hold(const RecordBytes& record) { holdBytes(path_, record); }

void RunSettings::commit() {
  RecordBytes record{};
  std::size_t length = 0;
  const int read = platform::readRunFile(path_.c_str(), record, &length);
  if (read == platform::kSettingsNotFound) return;  // nothing applied
  if (read != platform::kSettingsOk) storeFailed("cannot read the run's settings", read);
  const int status =
      platform::setSetting(kRegistryKey, kLastUsed, platform::SettingsType::Binary, std::span(record).first(length));
  if (status != platform::kSettingsOk) storeFailed("cannot store \"Last Used\"", status);
}

}  // namespace ondamere::hosting
