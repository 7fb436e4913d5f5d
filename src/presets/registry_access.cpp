#include "presets/registry_access.h"

#include <vector>

#include "platform/settings_store.h"

namespace ondamere {

int registryAccess(std::string_view key, std::string& name, std::span<std::uint8_t> data, int mode) {
  if (mode < 0) return platform::deleteSetting(key, name);
  if (mode == 0) return platform::querySetting(key, name, data);
  std::vector<char> nameBuffer(data.size() > 0 ? data.size() : 1);
  const int result = platform::enumerateSetting(key, static_cast<std::uint32_t>(mode - 1), nameBuffer, data);
  if (result == platform::kSettingsOk) name = nameBuffer.data();
  return result;
}

int registryWrite(std::string_view name, std::string_view key, std::span<const std::uint8_t> data, bool asString) {
  return platform::setSetting(key, name, asString ? platform::SettingsType::String : platform::SettingsType::Binary,
                              data);
}

}  // namespace ondamere
