// SPDX-License-Identifier: MIT
#include "presets/registry_access.h"

#include <array>
#include <vector>

#include "platform/run_settings.h"
#include "platform/settings_store.h"
#include "presets/preset_names.h"

namespace ondamere {
namespace {

// A host's run keeps its own "Last Used" (platform/run_settings.h).
bool runHolds(std::string_view name) { return platform::runSettingsActive() && sameValueName(name, kLastUsed); }

bool storeHoldsLastUsed(std::string_view key) {
  std::array<std::uint8_t, 1> probe{};
  return platform::querySetting(key, kLastUsed, probe) != platform::kSettingsNotFound;
}

// Value number `index` of the store as the run sees it: the run's "Last Used" in place of the
// store's, or after the store's values when the store has none.
int enumerate(std::string_view key, int index, std::string& name, std::span<std::uint8_t> data) {
  std::vector<char> nameBuffer(data.size() > 0 ? data.size() : 1);
  const auto at = static_cast<std::uint32_t>(index);
  int result = platform::enumerateSetting(key, at, nameBuffer, data);
  if (result == platform::kSettingsOk) {
    name = nameBuffer.data();
    if (runHolds(name)) platform::queryRunSetting(data);
    return result;
  }
  const bool lastPlace = index == 0 || platform::enumerateSetting(key, at - 1, nameBuffer, {}) !=
                                           platform::kSettingsNoMoreItems;
  if (result != platform::kSettingsNoMoreItems || !runHolds(kLastUsed) || !lastPlace || storeHoldsLastUsed(key))
    return result;
  result = platform::queryRunSetting(data);
  if (result == platform::kSettingsOk) name = kLastUsed;
  return result == platform::kSettingsNotFound ? platform::kSettingsNoMoreItems : result;
}

}  // namespace

int registryAccess(std::string_view key, std::string& name, std::span<std::uint8_t> data, int mode) {
  if (mode < 0) return platform::deleteSetting(key, name);
  if (mode == 0) return runHolds(name) ? platform::queryRunSetting(data) : platform::querySetting(key, name, data);
  return enumerate(key, mode - 1, name, data);
}

int registryWrite(std::string_view name, std::string_view key, std::span<const std::uint8_t> data, bool asString) {
  return platform::setSetting(key, name, asString ? platform::SettingsType::String : platform::SettingsType::Binary,
                              data);
}

int saveLastUsed(std::string_view key, std::span<const std::uint8_t> data) {
  if (runHolds(kLastUsed)) return platform::setRunSetting(data);
  return registryWrite(kLastUsed, key, data, false);
}

}  // namespace ondamere
