// SPDX-License-Identifier: MIT
// ondamere edit: one picture through the plug-in as an image editor runs it from its menu, with
// the plug-in's editing dialog, in a window or headless from a script.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "commands/arguments.h"
#include "commands/commands.h"
#include "commands/dialog_script.h"
#include "commands/filter_options.h"
#include "commands/filter_run.h"
#include "hosting/chosen_preset.h"
#include "hosting/preset_catalogue.h"
#include "hosting/run_settings.h"
#include "pictures/image_io.h"
#include "system/atomic_file.h"
#include "system/desktop_error.h"
#include "system/interrupt.h"
#include "commands/progress_bar.h"

namespace ondamere::cli {
namespace {

constexpr const char* kHelpStart =
    "Usage: ondamere edit [OPTIONS] IN [OUT]\n"
    "Opens the Ondamere dialog over the picture IN, as an image editor does when the filter is chosen\n"
    "from its menu. OK applies the dialog's setting and writes OUT (the same picture `ondamere apply`\n"
    "makes with that setting), and the plug-in keeps the setting as \"Last Used\". Cancel, Escape, the\n"
    "window's close button and Ctrl-C write nothing and leave \"Last Used\" as it was.\n"
    "Without OUT the picture goes beside IN as NAME-ondamere.EXT (NAME-ondamere-2.EXT and so on if\n"
    "that exists; never over a file), and edit prints where. In a window with no terminal to show\n"
    "them (started from a file manager), its errors also show in a message box.\n"
    "\n"
    "The dialog opens in a window on the display (DISPLAY or WAYLAND_DISPLAY), scaled to fit the\n"
    "screen. Without a display and without --script, edit opens nothing: it says so, writes nothing\n"
    "and ends with status 2. With --script it runs headless instead, display or not:\n"
    "the script's steps are the input, one a line (positions are dialog client pixels):\n"
    "  move X Y | press|release|click|double BUTTON X Y [shift] [ctrl] | wheel DELTA X Y\n"
    "  key [ctrl+][shift+]NAME | type TEXT | wait MS | shot NAME | answer N | colour R G B\n"
    "  screen W H | checkpoint N | close\n"
    "Time is virtual, so a script gives the same pictures everywhere; with --clock real the steps\n"
    "play in real time, also while the preview renders, as a person's input arrives. A script that\n"
    "ends while the dialog is open cancels it. --threads sets the preview's threads too.\n"
    "The colour swatch's \"Picker\" opens the dialog's own colour chooser; `colour R G B` (or\n"
    "`colour cancel`) answers the next one in advance, else the script clicks and types in it.\n"
    "\n"
    "Options:\n";

constexpr const char* kHelpEnd =
    "  --script FILE          run headless, playing FILE\n"
    "  --shots DIR            where `shot NAME` saves NAME.png (default: the working folder)\n"
    "  --transcript FILE      record message boxes, colour requests, opened links and pictures\n"
    "  --screen WxH           the screen size the dialog sees when headless (default 1280x1024)\n"
    "  --clock virtual|real   the script's time (default virtual); real also notes in the transcript\n"
    "                         when each step played and each preview finished (`step LINE MS`,\n"
    "                         `preview MS`, milliseconds from the dialog's start)\n"
    "  --scale N              in a window, show each dialog pixel as N x N (1 to 8; default: the\n"
    "                         display's density over 96 dpi); reduced, with a word, to what fits\n"
    "                         the screen's work area\n"
    "  -h, --help             show this help and exit\n";

struct EditOptions {
  FilterOptions filter;
  std::string input;
  std::string output;
  std::optional<std::string> script;
  std::optional<std::string> shots;
  std::optional<std::string> transcript;
  std::optional<std::string> screen;
  bool realClock = false;
  bool clockGiven = false;
  std::optional<int> scale;
};

bool validScreen(const std::string& text) {
  const std::size_t x = text.find('x');
  if (x == std::string::npos) return false;
  auto side = [](const std::string& part) {
    if (part.empty() || part.size() > 5 || part.find_first_not_of("0123456789") != std::string::npos) return false;
    const int n = std::stoi(part);
    return n >= 1 && n <= 32767;
  };
  return side(text.substr(0, x)) && side(text.substr(x + 1));
}

std::optional<EditOptions> parse(std::vector<std::string> words) {
  EditOptions o;
  const bool run = parseFilterCommand(std::move(words), "edit", kHelpStart, kHelpEnd, o.filter, o.input, o.output,
                                      [&o](Arguments& args) {
    if (auto v = args.value("--script")) o.script = *v;
    else if (auto v = args.value("--shots")) o.shots = *v;
    else if (auto v = args.value("--transcript")) o.transcript = *v;
    else if (auto v = args.value("--screen")) {
      if (!validScreen(*v)) usageError("--screen takes WIDTHxHEIGHT, for example 800x600", "edit");
      o.screen = *v;
    } else if (auto v = args.value("--clock")) {
      if (*v != "virtual" && *v != "real") usageError("--clock takes virtual or real", "edit");
      o.realClock = *v == "real";
      o.clockGiven = true;
    } else if (auto v = args.value("--scale")) o.scale = numberOption(*v, "--scale", 1, 8, "edit");
    else return false;
    return true;
  }, /*outputOptional=*/true);
  if (!run) return std::nullopt;
  if (o.output.empty() && isStandardStream(o.input))
    usageError("edit takes an output name when the picture comes from standard input", "edit");
  if (!o.output.empty() && !o.filter.write.format && !formatForName(o.output))
    usageError(o.output + ": the output name must end in " + kPictureExtensions, "edit");
  if ((o.shots || o.transcript || o.screen || o.clockGiven) && !o.script)
    usageError("--shots, --transcript, --screen and --clock go with --script", "edit");
  o.filter.dialog = true;
  return o;
}

// NAME-ondamere.EXT beside IN, or NAME-ondamere-N.EXT, the first that is free; a format the
// command cannot write becomes PNG.
std::string besideInput(const std::string& input, const std::optional<FileFormat>& format) {
  const std::filesystem::path in(input);
  std::string extension = in.extension().string();
  if (format) extension = extensionOf(*format);
  else if (!formatForName(input)) extension = ".png";
  const std::filesystem::path stem = in.parent_path() / in.stem();
  for (int n = 1;; ++n) {
    const std::string name = stem.string() + (n == 1 ? "-ondamere" : "-ondamere-" + std::to_string(n)) + extension;
    std::error_code error;
    if (std::filesystem::symlink_status(name, error).type() == std::filesystem::file_type::not_found) return name;
    if (n == 10000) throw CommandError(ExitCode::OutputImage, input + ": no free name beside it for the result");
  }
}

// A window can open: a display is named, or SDL is told which video driver to use.
bool displayGiven() {
#ifdef _WIN32
  return true;  // the desktop
#endif
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"})
    if (const char* value = std::getenv(name); value && *value) return true;
  return false;
}

// The plug-in's dialog in a window at the chosen scale, or played by the script (dialog_script.h).
void chooseFrontEnd(const EditOptions& o) {
  if (o.scale) setPluginEnvironment("ONDAMERE_SCALE", std::to_string(*o.scale));
  if (!o.script) return;
  if (!std::ifstream(*o.script)) throw CommandError(ExitCode::Usage, *o.script + ": cannot read the script");
  if (o.shots) {
    std::error_code error;
    std::filesystem::create_directories(*o.shots, error);
    if (error) throw CommandError(ExitCode::OutputImage, *o.shots + ": cannot make the folder for the pictures");
  }
  if (o.transcript && !std::ofstream(*o.transcript, std::ios::trunc))
    throw CommandError(ExitCode::OutputImage, *o.transcript + ": cannot write the transcript");
  // Ctrl-C ends the script at its next step (catchInterrupt below).
  playDialogScript({*o.script, o.shots, o.transcript, o.screen, o.realClock,
                    []() -> std::int32_t { return interrupted() ? 1 : 0; }});
}

// The picture through the dialog to its output; OUT beside IN when it was left out.
ExitCode editPicture(EditOptions o) {
  const FilterOptions& f = o.filter;
  const bool besideIn = o.output.empty();
  if (besideIn) o.output = besideInput(o.input, f.write.format);
  if (!o.script && !displayGiven())
    throw CommandError(ExitCode::Usage, "edit needs a display for its window: set DISPLAY (or WAYLAND_DISPLAY), or "
                                        "give --script FILE to run the dialog headless");
  chooseFrontEnd(o);
  // Noted here, headless or in a window (whose dialog closes as cancelled): the run ends with 130.
  catchInterrupt();

  // The dialog starts from "Last Used" (or the box's first preset) unless the options choose; a
  // stored preset chosen unchanged is named in its preset box.
  hosting::RunSettings run(f.setting.any() ? std::optional(chosenSetting(f).record) : std::nullopt);
  if (f.setting.preset && !f.setting.recordFile && f.setting.changes.empty())
    hosting::lendChosenPreset(hosting::findPreset(*f.setting.preset).shown);
  PluginModule plugin = loadPlugin(f);
  Metadata kept;
  Image source = readPicture(o.input, f.read, &kept);
  const FileFormat format = f.write.format ? *f.write.format : *formatForName(o.output);
  if (format == FileFormat::Jpeg && hasTransparency(source))
    throw CommandError(ExitCode::OutputImage, o.output + ": JPEG cannot keep the transparency of " + o.input +
                                                  "; write a PNG file");
  std::optional<Image> mask = readMask(f);
  if (mask) checkMask(*f.mask, *mask, source);

  ProgressBar bar(nullptr);  // the dialog shows its own
  Image result = filterPicture(plugin, source, mask ? &*mask : nullptr, f, bar);
  if (besideIn) {
    // Named again now, in case a file took the name while the dialog was open; never replaced.
    o.output = besideInput(o.input, f.write.format);
    WriteOptions write = f.write;
    write.replaceExisting = false;
    writePicture(o.output, result, write, &kept);
  } else {
    writePicture(o.output, result, f.write, &kept);
  }
  run.commit();
  if (besideIn) std::printf("Wrote %s\n", o.output.c_str());
  return ExitCode::Ok;
}

}  // namespace

ExitCode editCommand(std::vector<std::string> words) {
  std::optional<EditOptions> parsed = parse(std::move(words));
  if (!parsed) return ExitCode::Ok;
  const EditOptions& o = *parsed;
  // A window started without a terminal (a file manager's "Open with") shows its errors too.
  if (o.script || !displayGiven()) return editPicture(o);
  try {
    return editPicture(o);
  } catch (const CommandError& e) {
    if (e.code() != ExitCode::Interrupted && e.code() != ExitCode::Cancelled) showDesktopError(e.what());
    throw;
  } catch (const std::exception& e) {
    showDesktopError(e.what());
    throw;
  }
}

}  // namespace ondamere::cli
