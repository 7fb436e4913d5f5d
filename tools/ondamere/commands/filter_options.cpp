// SPDX-License-Identifier: MIT
#include "commands/filter_options.h"

#include <cstdio>

#include "commands/environment_help.h"
#include "pictures/colour.h"
#include "pictures/picture_limits.h"

namespace ondamere::cli {

const char* const kFilterOptionsHelp =
    "  --preset NAME          start from a preset, by the name the preset box shows\n"
    "                         (`ondamere presets` lists them)\n"
    "  --record FILE          start from a 64-byte preset record\n"
    "  --set NAME=VALUE,...   change parameters by name over the chosen setting, in the dialog's\n"
    "                         numbers (`ondamere presets --help` lists them with their forms)\n"
    "  --mask FILE            a greyscale picture of IN's size as the selection (255 fully selected)\n"
    "  --foreground RRGGBB    the host's foreground colour (default 000000)\n"
    "  --background RRGGBB    the host's background colour (default FFFFFF)\n"
    "  --png-level N          PNG compression, 0 (none) to 9; default 6. Levels 1 to 6 suit\n"
    "                         photographs and are fast; 7 to 9 search longer (smaller drawings)\n"
    "  --jpeg-quality N       JPEG, WebP, HEIC and AVIF quality, 1 to 100; default 92 (WebP at 100:\n"
    "                         lossless)\n"
    "  --threads N            threads for the filter and the PNG compression, 1 to 1024;\n"
    "                         default: every core (the pixels are the same for every count)\n"
    "  --no-auto-orient       keep the stored pixel order instead of turning the picture upright\n"
    "                         by its EXIF orientation (masks too)\n"
    "  --strip                write OUT without IN's EXIF, XMP and IPTC (its colour profile stays)\n"
    "  --strip-all            write OUT without any of IN's metadata, colour profile included\n"
    "  --max-pixels N         refuse pictures of more than N pixels before reading them (default\n"
    "                         1000000000, or $ONDAMERE_MAX_PIXELS)\n"
    "  --plugin PATH          the plug-in module to load (default: " ONDAMERE_PLUGIN_FILE " beside the command,\n"
    "                         else the installed one, " ONDAMERE_PLUGIN_INSTALL_DIR "/" ONDAMERE_PLUGIN_FILE "\n"
    "                         from the command's folder)\n";

int numberOption(const std::string& text, const char* name, int lo, int hi, std::string_view subcommand) {
  int value = 0;
  std::size_t used = 0;
  try {
    value = std::stoi(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used != text.size() || value < lo || value > hi)
    usageError(std::string(name) + " takes a whole number from " + std::to_string(lo) + " to " + std::to_string(hi),
               subcommand);
  return value;
}

FileFormat formatOption(const std::string& text, std::string_view subcommand) {
  if (std::optional<FileFormat> format = formatForName("." + text)) return *format;
  usageError("--format takes png, jpg, tiff, webp, heic or avif", subcommand);
}

namespace {

Rgb colourOption(const std::string& text, const char* name, std::string_view subcommand) {
  std::optional<Rgb> colour = parseColour(text);
  if (!colour) usageError(std::string(name) + " takes a colour as RRGGBB, for example FF8000", subcommand);
  return *colour;
}

}  // namespace

bool takeFilterOption(Arguments& args, FilterOptions& o, std::string_view subcommand) {
  if (auto v = args.value("--preset")) o.setting.preset = *v;
  else if (auto v = args.value("--record")) o.setting.recordFile = *v;
  else if (auto v = args.value("--set")) {
    auto changes = hosting::parseAssignments(*v);
    o.setting.changes.insert(o.setting.changes.end(), changes.begin(), changes.end());
  } else if (auto v = args.value("--mask")) o.mask = *v;
  else if (auto v = args.value("--plugin")) o.plugin = *v;
  else if (auto v = args.value("--foreground")) o.foreground = colourOption(*v, "--foreground", subcommand);
  else if (auto v = args.value("--background")) o.background = colourOption(*v, "--background", subcommand);
  else if (auto v = args.value("--png-level")) o.write.pngLevel = numberOption(*v, "--png-level", 0, 9, subcommand);
  else if (auto v = args.value("--jpeg-quality"))
    o.write.jpegQuality = numberOption(*v, "--jpeg-quality", 1, 100, subcommand);
  else if (args.flag("--no-auto-orient")) o.read.autoOrient = false;
  else if (args.flag("--strip")) o.write.keep = o.write.keep == Keep::Nothing ? Keep::Nothing : Keep::Profile;
  else if (args.flag("--strip-all")) o.write.keep = Keep::Nothing;
  else if (auto v = args.value("--max-pixels")) {
    const std::uint64_t pixels = parsePixelCount(*v);
    if (pixels == 0) usageError("--max-pixels takes a whole number of pixels from 1", subcommand);
    setMaxPixels(pixels);
  } else if (auto v = args.value("--threads")) {
    o.threads = numberOption(*v, "--threads", 1, 1024, subcommand);
    o.write.threads = *o.threads;
  }
  else return false;
  if (o.setting.preset && o.setting.recordFile) usageError("--preset and --record exclude each other", subcommand);
  return true;
}

bool parseFilterCommand(std::vector<std::string> words, std::string_view subcommand, const char* helpStart,
                        const char* helpEnd, FilterOptions& options, std::string& input, std::string& output,
                        const std::function<bool(Arguments&)>& own, bool outputOptional) {
  Arguments args(std::move(words));
  std::vector<std::string> positional;
  while (!args.done()) {
    if (args.takePositional(positional)) continue;
    if (args.help()) {
      std::fputs(helpStart, stdout);
      std::fputs(kFilterOptionsHelp, stdout);
      std::fputs(helpEnd, stdout);
      printEnvironmentHelp(subcommand);
      return false;
    }
    if (!takeFilterOption(args, options, subcommand) && !own(args))
      usageError("unknown option " + args.peek(), subcommand);
  }
  if (positional.size() == 1 && outputOptional) {
    input = positional[0];
    return true;
  }
  if (positional.size() != 2)
    usageError(std::string(subcommand) + (outputOptional ? " takes an input file and an optional output"
                                                          : " takes an input file and an output"),
               subcommand);
  input = positional[0];
  output = positional[1];
  return true;
}

}  // namespace ondamere::cli
