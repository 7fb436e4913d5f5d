// SPDX-License-Identifier: MIT
#pragma once
// The settings of one host run. A host names a file of the run's own in ONDAMERE_RUN_SETTINGS;
// while it is set, "Last Used" is read from and saved to that file (one record, or nothing when
// the run has none), so that the user's store changes only when the host commits a finished run.
#include <cstddef>
#include <cstdint>
#include <span>

namespace ondamere::platform {

inline constexpr const char* kRunSettingsVariable = "ONDAMERE_RUN_SETTINGS";

bool runSettingsActive();

// Results as the settings store's (settings_store.h): kSettingsNotFound when the run holds no
// record, kSettingsMoreData when it is longer than data.size(), kSettingsAccessDenied when the
// file cannot be read or written.
int queryRunSetting(std::span<std::uint8_t> data, std::size_t* length = nullptr);
int setRunSetting(std::span<const std::uint8_t> data);

}  // namespace ondamere::platform
