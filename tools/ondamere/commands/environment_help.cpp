// SPDX-License-Identifier: MIT
#include "commands/environment_help.h"

#include <cstdio>

namespace ondamere::cli {
namespace {

constexpr const char* kSettings =
    "  ONDAMERE_SETTINGS      the settings file with the presets and \"Last Used\" (Linux; default\n"
    "                         $XDG_CONFIG_HOME/ondamere/settings.bin, else\n"
    "                         ~/.config/ondamere/settings.bin; Windows keeps them in the registry)\n";

constexpr const char* kFilter =
    "  ONDAMERE_THREADS       the filter's threads when --threads is not given (default: every core)\n"
    "  ONDAMERE_MAX_PIXELS    the pixel limit when --max-pixels is not given\n";

constexpr const char* kDialog =
    "  DISPLAY, WAYLAND_DISPLAY  the display the dialog's window opens on (Linux)\n"
    "  ONDAMERE_SCALE         as --scale\n"
    "  ONDAMERE_SCRIPT, ONDAMERE_SHOT_DIR, ONDAMERE_TRANSCRIPT, ONDAMERE_SCREEN, ONDAMERE_CLOCK\n"
    "                         the GIMP plug-in's headless dialog, as --script, --shots, --transcript,\n"
    "                         --screen and --clock give edit's (Linux; edit reads only its options)\n"
    "  ONDAMERE_FONT_FILE     a font file for the dialog's text (Linux; default DejaVu Sans Condensed)\n";

}  // namespace

void printEnvironmentHelp(std::string_view subcommand) {
  const bool all = subcommand.empty();
  std::fputs(all ? "\nEnvironment (`ondamere COMMAND --help` says which a command reads):\n" : "\nEnvironment:\n", stdout);
  std::fputs(kSettings, stdout);
  if (all || subcommand != "presets") std::fputs(kFilter, stdout);
  if (all || subcommand == "edit") std::fputs(kDialog, stdout);
}

}  // namespace ondamere::cli
