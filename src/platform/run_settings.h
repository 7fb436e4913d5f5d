// SPDX-License-Identifier: MIT
#pragma once
// The settings of one host run: a file of the run's own, which our host lends the module through
// its host procedure (host/own_host.h). While one is attached, "Last Used" is read from and saved
// to that file (one record, or nothing when the run has none), so that the user's store changes
// only when the host commits a finished run. Nothing in the environment names it.
#include <cstddef>
#include <cstdint>
#include <span>

namespace ondamere::platform {

// The run's file from now on; null or empty: none (the store itself).
void attachRunSettings(const char* path);
bool runSettingsActive();

// Results as the settings store's (settings_store.h): kSettingsNotFound when the run holds no
// record, kSettingsMoreData when it is longer than data.size(), kSettingsAccessDenied when the
// file cannot be read or written. On the attached file, or on `path` for the host that made it.
int queryRunSetting(std::span<std::uint8_t> data, std::size_t* length = nullptr);
int setRunSetting(std::span<const std::uint8_t> data);
int readRunFile(const char* path, std::span<std::uint8_t> data, std::size_t* length = nullptr);
int writeRunFile(const char* path, std::span<const std::uint8_t> data);

}  // namespace ondamere::platform
