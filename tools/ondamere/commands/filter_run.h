// SPDX-License-Identifier: MIT
#pragma once
// One pass of the plug-in over one picture, as every command runs it: the module found and
// loaded, the mask checked against the picture, each of the plug-in's answers turned into the
// command's exit code and one-line message.
#include <optional>
#include <string>

#include "hosting/filter_host.h"
#include "hosting/plugin_module.h"
#include "commands/filter_options.h"
#include "pictures/image.h"
#include "commands/progress_bar.h"

namespace ondamere::cli {

using hosting::PluginModule;

// Sets a variable that the plug-in reads from the environment; before the module is loaded, so
// that a module with its own C runtime copies it too.
void setPluginEnvironment(const char* name, const std::string& value);

// Loads the module named by --plugin or found beside the command; sets the plug-in's thread
// count first. Throws CommandError (ExitCode::Plugin).
PluginModule loadPlugin(const FilterOptions& options);

// The mask of --mask, checked against the picture's size. Throws CommandError (ExitCode::Mask).
std::optional<Image> readMask(const FilterOptions& options);
void checkMask(const std::string& path, const Image& mask, const Image& source);

// The setting of the options; on a store without "Last Used" the first-time default, which
// announce() names on stderr once the inputs are read. Throws HostingError (Setting).
struct ChosenSetting {
  hosting::RecordBytes record{};
  std::string firstTimeDefault;
  void announce() const;
};
ChosenSetting chosenSetting(const FilterOptions& options);

// Runs the filter over `source` with the setting the plug-in loads ("Last Used"). Ctrl-C asks
// the plug-in to stop. Throws CommandError with the exit code of a failure or an interruption.
Image filterPicture(const PluginModule& plugin, const Image& source, const Image* mask, const FilterOptions& options,
                    ProgressBar& bar, double* continueSeconds = nullptr);

}  // namespace ondamere::cli
