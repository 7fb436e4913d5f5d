#pragma once
// The options that every command running the filter takes: the setting, the mask, the host's
// colours, the thread count, the module and the output codecs' settings.
#include <optional>
#include <string>
#include <string_view>

#include "arguments.h"
#include "hosting/filter_host.h"
#include "image_io.h"
#include "hosting/setting_choice.h"

namespace ondamere::cli {

using hosting::Rgb;

struct FilterOptions {
  hosting::SettingRequest setting;
  std::optional<std::string> mask;
  std::optional<std::string> plugin;
  Rgb foreground{0, 0, 0};
  Rgb background{255, 255, 255};
  WriteOptions write;
  std::optional<int> threads;
  bool dialog = false;  // ask for parameters first, as a host's filter menu does: the plug-in's dialog
};

// The help lines of those options.
extern const char* const kFilterOptionsHelp;

// Takes the next word when it is one of those options; `subcommand` names the help in errors.
bool takeFilterOption(Arguments& args, FilterOptions& options, std::string_view subcommand);

// A whole number from lo to hi; a usage error otherwise.
int numberOption(const std::string& text, const char* name, int lo, int hi, std::string_view subcommand);

// "png" or "jpg" (also "jpeg"); a usage error otherwise.
FileFormat formatOption(const std::string& text, std::string_view subcommand);

}  // namespace ondamere::cli
