#pragma once
// How a host hands a chosen setting to the plug-in, which always starts from "Last Used":
// the chosen record is written as "Last Used" before the filter runs. After success the plug-in
// has saved the applied setting there itself; after any failure or interruption the value the
// store held before (or its absence) is put back, unless the value is no longer the installed
// record (the user stored "Last Used" in the dialog's preset-name dialog).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/settings_store.h"
#include "presets/preset_record.h"

namespace ondamere::hosting {

class LastUsedGuard {
 public:
  // Takes a snapshot of "Last Used". Throws HostingError (Setting) when it cannot.
  LastUsedGuard();
  ~LastUsedGuard();  // restores the snapshot unless kept
  LastUsedGuard(const LastUsedGuard&) = delete;
  LastUsedGuard& operator=(const LastUsedGuard&) = delete;

  // Writes `record` as "Last Used". Throws HostingError (Setting) on failure.
  void install(ConstRecord record);
  // The run succeeded: keep what the store holds now.
  void keep() { kept_ = true; }

 private:
  bool existed_ = false;
  std::vector<std::uint8_t> previous_;
  platform::SettingsType previousType_ = platform::SettingsType::Binary;
  bool kept_ = false;
  std::vector<std::uint8_t> installed_;
};

}  // namespace ondamere::hosting
