// ondamere apply: one picture through the plug-in, as a repeated filter (no dialog).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>

#include "arguments.h"
#include "colour.h"
#include "commands.h"
#include "hosting/filter_host.h"
#include "hosting/last_used_guard.h"
#include "hosting/plugin_module.h"
#include "hosting/setting_choice.h"
#include "image_io.h"
#include "interrupt.h"
#include "progress_bar.h"

namespace ondamere::cli {
namespace {

using hosting::FilterJob;
using hosting::FilterOutcome;
using hosting::LastUsedGuard;
using hosting::PluginModule;
using hosting::Rgb;
using hosting::SettingRequest;

// ONDAMERE_PLUGIN_FILE is joined in by adjacent string literals, so it has to be a literal itself.
// The number ranges and colour defaults quoted here are repeated in parse and ApplyOptions; change
// them together.
constexpr const char* kHelp =
    "Usage: ondamere apply [OPTIONS] IN OUT\n"
    "Applies the Ondamere filter to the picture IN and writes the result to OUT, as an image editor\n"
    "repeats the filter: without the dialog, with the setting the plug-in loads (\"Last Used\") unless\n"
    "an option below chooses another. After success the plug-in keeps the applied setting as\n"
    "\"Last Used\"; after a failure or Ctrl-C it is unchanged and OUT is not written.\n"
    "\n"
    "IN is a PNG (8 or 16 bits; grey, grey with alpha, RGB, RGBA, palette) or JPEG file; it is\n"
    "filtered as 8-bit RGB, or RGBA when it has transparency. OUT is written as PNG or JPEG by its\n"
    "extension (.png, .jpg, .jpeg).\n"
    "\n"
    "Options:\n"
    "  --preset NAME          start from a preset, by the name the preset box shows\n"
    "                         (`ondamere presets` lists them)\n"
    "  --record FILE          start from a 64-byte preset record\n"
    "  --set NAME=VALUE,...   change parameters by name over the chosen setting\n"
    "                         (`ondamere presets show NAME` prints the names)\n"
    "  --mask FILE            a greyscale picture of IN's size as the selection (255 fully selected)\n"
    "  --foreground RRGGBB    the host's foreground colour (default 000000)\n"
    "  --background RRGGBB    the host's background colour (default FFFFFF)\n"
    "  --png-level N          PNG compression, 0 (none) to 9; default 6. Levels 1 to 6 suit\n"
    "                         photographs and are fast; 7 to 9 search longer (smaller drawings)\n"
    "  --jpeg-quality N       JPEG quality, 1 to 100; default 92\n"
    "  --threads N            threads for the filter and the PNG compression, 1 to 1024;\n"
    "                         default: every core (the pixels are the same for every count)\n"
    "  --timing               print `timing: read N ms, filter N ms, write N ms` on stderr\n"
    "  --plugin PATH          the plug-in module to load (default: " ONDAMERE_PLUGIN_FILE " beside the command)\n"
    "  -h, --help             show this help and exit\n";

// Filled by parse and read by applyCommand. An empty optional means the option was not given,
// which differs from a default: without threads the environment keeps its own value, and without
// plugin the module is searched for.
struct ApplyOptions {
  std::string input;
  std::string output;
  SettingRequest setting;
  std::optional<std::string> mask;
  std::optional<std::string> plugin;
  Rgb foreground{0, 0, 0};
  Rgb background{255, 255, 255};
  WriteOptions write;
  std::optional<int> threads;
  bool timing = false;
};

// Requires stoi to consume the whole text: "12x" stops at used = 2 against a length of 3 and is
// refused. Text such as "abc", or a number too large for int, makes stoi throw, and used stays at
// 0, which also differs from the length. The bounds lo and hi are themselves allowed.
int numberOption(const std::string& text, const char* name, int lo, int hi) {
  int value = 0;
  std::size_t used = 0;
  try {
    value = std::stoi(text, &used);
  } catch (const std::exception&) {
    used = 0;
  }
  if (used != text.size() || value < lo || value > hi)
    usageError(std::string(name) + " takes a whole number from " + std::to_string(lo) + " to " + std::to_string(hi),
               "apply");
  return value;
}

// Turns an unreadable colour into a usage error that names the option. The last line dereferences
// the optional, so it relies on usageError throwing rather than returning.
Rgb colourOption(const std::string& text, const char* name) {
  std::optional<Rgb> colour = parseColour(text);
  if (!colour) usageError(std::string(name) + " takes a colour as RRGGBB, for example FF8000", "apply");
  return *colour;
}

// An empty result means the help was printed and the command should end with success. Bad input
// leaves through usageError instead, so the caller has no error value to test.
std::optional<ApplyOptions> parse(std::vector<std::string> words) {
  Arguments args(std::move(words));
  ApplyOptions o;
  std::vector<std::string> positional;
  while (!args.done()) {
    // File names are collected first, wherever they stand among the options; their number is
    // checked after the loop.
    if (args.takePositional(positional)) continue;
    if (args.help()) {
      std::fputs(kHelp, stdout);
      return std::nullopt;
    }
    // The first match in this chain consumes the option and its value. A repeated option of this
    // kind overwrites the earlier value, so the last one wins.
    if (auto v = args.value("--preset")) o.setting.preset = *v;
    else if (auto v = args.value("--record")) o.setting.recordFile = *v;
    else if (auto v = args.value("--set")) {
      // Unlike the other options, --set accumulates: a second --set is appended after the first,
      // keeping the order of the command line.
      auto changes = hosting::parseAssignments(*v);
      o.setting.changes.insert(o.setting.changes.end(), changes.begin(), changes.end());
    } else if (auto v = args.value("--mask")) o.mask = *v;
    else if (auto v = args.value("--plugin")) o.plugin = *v;
    else if (auto v = args.value("--foreground")) o.foreground = colourOption(*v, "--foreground");
    else if (auto v = args.value("--background")) o.background = colourOption(*v, "--background");
    else if (auto v = args.value("--png-level")) o.write.pngLevel = numberOption(*v, "--png-level", 0, 9);
    else if (auto v = args.value("--jpeg-quality")) o.write.jpegQuality = numberOption(*v, "--jpeg-quality", 1, 100);
    else if (auto v = args.value("--threads")) o.threads = numberOption(*v, "--threads", 1, 1024);
    else if (args.flag("--timing")) o.timing = true;
    else usageError("unknown option " + args.peek(), "apply");
  }
  // Checks on combinations wait until the words are used up, because the options may come in any
  // order.
  if (positional.size() != 2) usageError("apply takes an input and an output file", "apply");
  if (o.setting.preset && o.setting.recordFile) usageError("--preset and --record exclude each other", "apply");
  o.input = positional[0];
  o.output = positional[1];
  // Refusing an unknown extension here is what lets applyCommand dereference
  // formatForName(o.output) without a test of its own.
  if (!formatForName(o.output)) usageError(o.output + ": the output name must end in .png, .jpg or .jpeg", "apply");
  return o;
}

// A path from --plugin is returned as it was given; the search runs only when there is none.
std::string findPlugin(const std::optional<std::string>& given) {
  return given ? *given : hosting::findModule("; name it with --plugin PATH");
}

// Maps a result other than kResultOk to an exit status, so that scripts can tell a refused picture
// from lack of memory or a cancelled run. A code without a case of its own becomes PluginFailed.
[[noreturn]] void pluginFailed(host::OSErr result) {
  std::string text = hosting::describeResult(result);
  switch (result) {
    case host::kResultUnsupportedImage: throw CommandError(ExitCode::UnsupportedImage, text);
    case host::kResultOutOfMemory: throw CommandError(ExitCode::OutOfMemory, text + "; nothing written");
    case host::kResultCancelled: throw CommandError(ExitCode::Cancelled, text + "; nothing written");
    default: throw CommandError(ExitCode::PluginFailed, text + "; nothing written");
  }
}

// The plug-in reads its thread count from the environment when it runs; set before it is loaded,
// so that a module with its own C runtime copies it too.
void chooseThreads(int threads) {
  // Both branches replace a value inherited from the shell, so --threads wins over an
  // ONDAMERE_THREADS already set.
  const std::string n = std::to_string(threads);
#ifdef _WIN32
  _putenv_s("ONDAMERE_THREADS", n.c_str());
#else
  ::setenv("ONDAMERE_THREADS", n.c_str(), 1);
#endif
}

// Times stages one after another: lap returns the milliseconds since the previous lap, or since
// construction, and starts the next stage. The steady clock keeps a change of the system time out
// of the figures. Fractions are cut off, so 12.9 ms counts as 12.
class Stopwatch {
 public:
  long long lap() {
    const auto now = std::chrono::steady_clock::now();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - start_).count();
    start_ = now;
    return static_cast<long long>(ms);
  }

 private:
  std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

}  // namespace

// The order of steps protects the user's files and setting. The picture and mask are read and
// checked before the last used setting is touched, the output is written only after a good run,
// and keep is called last. A failure on the way throws, so none of the later steps happen.
ExitCode applyCommand(std::vector<std::string> words) {
  std::optional<ApplyOptions> parsed = parse(std::move(words));
  if (!parsed) return ExitCode::Ok;
  const ApplyOptions& o = *parsed;
  // From here Ctrl-C is noticed by asking interrupted(), during the filter run and once more after
  // it.
  catchInterrupt();
  if (o.threads) chooseThreads(*o.threads);

  PluginModule plugin(findPlugin(o.plugin));
  // Started after the module is loaded, so the read time does not include loading it.
  Stopwatch clock;
  Image source = readPicture(o.input);
  // Four channels mean RGBA, and JPEG has no alpha channel. The test comes before the filter so
  // that no long run ends in a file that cannot be written.
  if (*formatForName(o.output) == FileFormat::Jpeg && source.channels == 4)
    throw CommandError(ExitCode::OutputImage, o.output + ": JPEG cannot keep the transparency of " + o.input +
                                                  "; write a PNG file");
  std::optional<Image> mask;
  if (o.mask) {
    mask = readGreyscale(*o.mask);
    // Both sides must agree, not just the number of pixels: a 480 x 640 mask is refused for a 640
    // x 480 picture.
    if (mask->width != source.width || mask->height != source.height)
      throw CommandError(ExitCode::Mask, *o.mask + ": the mask is " + std::to_string(mask->width) + " x " +
                                             std::to_string(mask->height) + ", the picture " +
                                             std::to_string(source.width) + " x " + std::to_string(source.height));
  }

  // Covers the picture and, when given, the mask.
  const long long readMs = clock.lap();

  LastUsedGuard lastUsed;
  // Without --preset, --record or --set nothing is installed, and the plug-in loads the setting it
  // already has.
  if (o.setting.any()) lastUsed.install(hosting::resolveSetting(o.setting));

  // The bar gets a stream only when stderr is a terminal; otherwise it gets null.
  ProgressBar bar(::isatty(STDERR_FILENO) ? stderr : nullptr);
  FilterJob job;
  // The job holds plain pointers to source and mask, and its progress callback refers to bar, so
  // the three must outlive runFilter.
  job.source = &source;
  job.mask = mask ? &*mask : nullptr;
  job.foreground = o.foreground;
  job.background = o.background;
  job.shouldAbort = [] { return interrupted(); };
  job.progress = [&bar](std::int32_t done, std::int32_t total) { bar.report(done, total); };
  FilterOutcome outcome = hosting::runFilter(plugin.entry(), job);
  bar.clear();

  // Tested before the plug-in's result, so that a run stopped by Ctrl-C ends with Interrupted even
  // when the plug-in reports it as cancelled or finished.
  if (interrupted()) throw CommandError(ExitCode::Interrupted, "interrupted; nothing written");
  // Comes before the result test, so a run that made a bad request is rejected even if the plug-in
  // returned kResultOk.
  if (outcome.badRequest)
    throw CommandError(ExitCode::PluginFailed, "the plug-in asked for data outside the picture; nothing written");
  if (outcome.result != host::kResultOk) pluginFailed(outcome.result);
  // The value is dropped on purpose: the call restarts the clock so that writeMs measures the
  // writing alone. The filter time printed below comes from continueSeconds.
  clock.lap();
  WriteOptions write = o.write;
  // The count from --threads serves the PNG compression too; 0 is passed when the user chose none.
  write.threads = o.threads.value_or(0);
  writePicture(o.output, outcome.image, write);
  const long long writeMs = clock.lap();
  // Reached only once OUT is written; if writePicture throws, the applied setting is not kept.
  lastUsed.keep();
  if (o.timing)
    std::fprintf(stderr, "timing: read %lld ms, filter %lld ms, write %lld ms\n", readMs,
                 static_cast<long long>(outcome.continueSeconds * 1000.0), writeMs);
  return ExitCode::Ok;
}

}  // namespace ondamere::cli
