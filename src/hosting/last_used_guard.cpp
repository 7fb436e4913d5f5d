#include "hosting/last_used_guard.h"

#include <cstdio>

#include "hosting/hosting_error.h"
#include "platform/settings_store.h"
#include "presets/registry_access.h"

namespace ondamere::hosting {
namespace {
constexpr std::size_t kLargestValue = 1 << 16;
}

LastUsedGuard::LastUsedGuard() {
  std::vector<std::uint8_t> buffer(kLargestValue);
  std::size_t length = 0;
  int status = platform::querySetting(kRegistryKey, kLastUsed, buffer, &length, &previousType_);
  if (status == platform::kSettingsNotFound) return;
  if (status != platform::kSettingsOk)
    throw HostingError(HostingFailure::Setting, "cannot read \"Last Used\" from the settings store (error " +
                                              std::to_string(status) + ")");
  buffer.resize(length);
  previous_ = std::move(buffer);
  existed_ = true;
}

LastUsedGuard::~LastUsedGuard() {
  if (kept_) return;
  if (!installed_.empty()) {
    // Stored anew by the user (the dialog's "Last Used" preset): keep that.
    std::vector<std::uint8_t> now(kLargestValue);
    std::size_t length = 0;
    const bool read = platform::querySetting(kRegistryKey, kLastUsed, now, &length) == platform::kSettingsOk;
    now.resize(read ? length : 0);
    if (read && now != installed_) return;
  }
  int status = existed_ ? platform::setSetting(kRegistryKey, kLastUsed, previousType_, previous_)
                        : platform::deleteSetting(kRegistryKey, kLastUsed);
  if (status != platform::kSettingsOk && !(status == platform::kSettingsNotFound && !existed_))
    std::fprintf(stderr, "ondamere: could not restore \"Last Used\" in the settings store (error %d)\n", status);
}

void LastUsedGuard::install(ConstRecord record) {
  int status = platform::setSetting(kRegistryKey, kLastUsed, platform::SettingsType::Binary, record);
  if (status != platform::kSettingsOk)
    throw HostingError(HostingFailure::Setting, "cannot write \"Last Used\" to the settings store (error " +
                                              std::to_string(status) + ")");
  installed_.assign(record.begin(), record.end());
}

}  // namespace ondamere::hosting
