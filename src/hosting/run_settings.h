// SPDX-License-Identifier: MIT
#pragma once
// A host's run as a transaction over "Last Used". The plug-in starts from "Last Used" and saves
// the applied setting there; during a run it finds both in a file of the run's own
// (platform/run_settings.h), which starts with the chosen setting (or a copy of the user's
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
  // left by a killed run more than an hour ago are removed first) and names it in the
  // environment, before the module is loaded. Throws HostingError (Setting).
  explicit RunSettings(const std::optional<RecordBytes>& chosen);
  ~RunSettings();  // removes the file and the variable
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

// The platform's part: a new private file for the run, and the variable that names it.
std::string createRunFile();
void removeStaleRunFiles();
void nameRunFile(const std::string& path);  // empty: remove the variable

}  // namespace ondamere::hosting
