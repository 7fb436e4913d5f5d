// SPDX-License-Identifier: MIT
#pragma once
// A host's run as a transaction over "Last Used". The plug-in starts from "Last Used" and saves
// the applied setting there; during a run it finds both in a file of the run's own
// (platform/run_settings.h), lent to the module by our host procedure (own_host_procedure.h),
// which starts with the chosen setting (or a copy of the user's
// "Last Used"). Only commit(), after the whole output is complete, writes the run's "Last Used"
// into the user's store, in one locked, atomic step: a failure, signal or kill changes nothing
// there, and concurrent runs end with the setting of the last one that succeeded. The user's own
// "SAVE" of a preset in the dialog still goes straight to the store.
#include <optional>
#include <string>

#include "hosting/setting_choice.h"

namespace ondamere::hosting {

class RunSettings {
 public:
  // Creates the run's file in the temporary folder ("ondamere-run-PID-XXXXXX"; files of that kind
  // left by a killed run more than an hour ago are removed first) and lends it to the module.
  // Throws HostingError (Setting).
  explicit RunSettings(const std::optional<RecordBytes>& chosen);
  ~RunSettings();  // removes the file; nothing is lent
  RunSettings(const RunSettings&) = delete;
  RunSettings& operator=(const RunSettings&) = delete;

  // The setting the next pass starts from (each frame of an animation).
  void hold(const RecordBytes& record);
  // Stores the run's "Last Used" as the user's. Throws HostingError (Setting).
  void commit();

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// The file that our host procedure lends the module: the live run's; null when none.
const char* lentRunFile();

// The platform's part: a new private file for the run.
std::string createRunFile();
void removeStaleRunFiles();

}  // namespace ondamere::hosting
