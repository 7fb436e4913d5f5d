// SPDX-License-Identifier: MIT
#pragma once
// The library's two registry operations over the settings store (platform/settings_store.h).
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ondamere {

inline constexpr std::string_view kRegistryKey = "Software\\Veltmoor\\Ondamere";
inline constexpr std::string_view kLastUsed = "Last Used";

// The one reader. mode -1 deletes value `name`; mode 0 reads value `name` into `data` and fails
// when it is longer; mode n > 0 reads value number n - 1 into `name` (at most data.size() - 1
// characters) and `data`. 0 on success; any other result counts as a missing value.
int registryAccess(std::string_view key, std::string& name, std::span<std::uint8_t> data, int mode);

// Sets value `name` of `key` to exactly these bytes, as a string or binary value.
int registryWrite(std::string_view name, std::string_view key, std::span<const std::uint8_t> data, bool asString);

// Saves the applied setting as "Last Used": into the host run's own store while a host runs the
// filter (platform/run_settings.h), which the reads above then also see; else into the store.
int saveLastUsed(std::string_view key, std::span<const std::uint8_t> data);

}  // namespace ondamere
