// SPDX-License-Identifier: MIT
#include "platform/run_settings.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/settings_store.h"

namespace ondamere::platform {
namespace {

constexpr std::size_t kLargestRecord = 256;  // a run holds one record; anything longer is damage

std::string& attached() {
  static std::string path;
  return path;
}

const char* runFile() { return attached().empty() ? nullptr : attached().c_str(); }

}  // namespace

void attachRunSettings(const char* path) { attached() = path ? path : ""; }

bool runSettingsActive() { return runFile() != nullptr; }

int queryRunSetting(std::span<std::uint8_t> data, std::size_t* length) { return readRunFile(runFile(), data, length); }

int setRunSetting(std::span<const std::uint8_t> data) { return writeRunFile(runFile(), data); }

int readRunFile(const char* path, std::span<std::uint8_t> data, std::size_t* length) {
  std::FILE* file = path ? std::fopen(path, "rb") : nullptr;
  if (!file) return kSettingsAccessDenied;
  std::uint8_t bytes[kLargestRecord + 1];
  const std::size_t n = std::fread(bytes, 1, sizeof bytes, file);
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed || n > kLargestRecord) return kSettingsAccessDenied;
  if (n == 0) return kSettingsNotFound;
  if (length) *length = n;
  if (n > data.size()) return kSettingsMoreData;
  std::memcpy(data.data(), bytes, n);
  return kSettingsOk;
}

int writeRunFile(const char* path, std::span<const std::uint8_t> data) {
  if (data.size() > kLargestRecord) return kSettingsInvalidParameter;
  std::FILE* file = path ? std::fopen(path, "wb") : nullptr;
  if (!file) return kSettingsAccessDenied;
  const bool written = std::fwrite(data.data(), 1, data.size(), file) == data.size();
  return std::fclose(file) == 0 && written ? kSettingsOk : kSettingsAccessDenied;
}

}  // namespace ondamere::platform
