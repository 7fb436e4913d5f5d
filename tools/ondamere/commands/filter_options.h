// SPDX-License-Identifier: MIT
#pragma once
// The options that every command running the filter takes: the setting, the mask, the host's
// colours, the thread count, the module and the output codecs' settings.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "commands/arguments.h"
#include "hosting/filter_host.h"
#include "pictures/image_io.h"
#include "hosting/setting_choice.h"

namespace ondamere::cli {

using hosting::Rgb;

struct FilterOptions {
  hosting::SettingRequest setting;
  std::optional<std::string> mask;
  std::optional<std::string> plugin;
  Rgb foreground{0, 0, 0};
  Rgb background{255, 255, 255};
  ReadOptions read;
  WriteOptions write;
  std::optional<int> threads;
  bool dialog = false;  // ask for parameters first, as a host's filter menu does: the plug-in's dialog
};

// The help lines of those options.
extern const char* const kFilterOptionsHelp;

// Takes the next word when it is one of those options; `subcommand` names the help in errors.
bool takeFilterOption(Arguments& args, FilterOptions& options, std::string_view subcommand);

// The words of a command that runs the filter on IN and OUT: -h prints `helpStart`, the shared
// options' lines and `helpEnd` and gives false; the shared options; the command's own, which
// `own` takes (false: not one of them); an unknown option is a usage error. IN and OUT must be
// the two positional words; with `outputOptional`, OUT may be left out (`output` stays empty).
bool parseFilterCommand(std::vector<std::string> words, std::string_view subcommand, const char* helpStart,
                        const char* helpEnd, FilterOptions& options, std::string& input, std::string& output,
                        const std::function<bool(Arguments&)>& own, bool outputOptional = false);

// A whole number from lo to hi; a usage error otherwise.
int numberOption(const std::string& text, const char* name, int lo, int hi, std::string_view subcommand);

// A format by its extension's name ("png", "jpg", "tiff", "webp", "heic", "avif", ...); a usage
// error otherwise.
FileFormat formatOption(const std::string& text, std::string_view subcommand);

}  // namespace ondamere::cli
