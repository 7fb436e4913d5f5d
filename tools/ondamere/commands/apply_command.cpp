// SPDX-License-Identifier: MIT
// ondamere apply: one picture (or a batch) through the plug-in, as a repeated filter (no dialog).
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <optional>

#include "commands/arguments.h"
#include "system/atomic_file.h"
#include "commands/batch.h"
#include "commands/commands.h"
#include "commands/filter_options.h"
#include "commands/filter_run.h"
#include "pictures/image_io.h"
#include "system/interrupt.h"
#include "hosting/run_settings.h"
#include "commands/environment_help.h"
#include "commands/progress_bar.h"

namespace ondamere::cli {
namespace {

constexpr const char* kHelpStart =
    "Usage: ondamere apply [OPTIONS] IN OUT\n"
    "       ondamere apply [OPTIONS] --out-dir DIR IN...\n"
    "Applies the Ondamere filter to the picture IN and writes the result to OUT, as an image editor\n"
    "repeats the filter: without the dialog, with the setting the plug-in loads (\"Last Used\") unless\n"
    "an option below chooses another; on a store without \"Last Used\", the preset the dialog starts\n"
    "with. After success the plug-in keeps the applied setting as \"Last Used\"; after a failure or\n"
    "Ctrl-C it is unchanged and OUT is not written.\n"
    "\n"
    "IN is a PNG, JPEG, TIFF, WebP, HEIC/HEIF or AVIF file, or - for standard input; it is turned\n"
    "upright by its EXIF orientation and filtered as 8-bit RGB, or RGBA when it has transparency.\n"
    "OUT is written by its extension (.png, .jpg, .jpeg, .tif, .tiff, .webp, .heic, .heif, .avif) or\n"
    "--format, with IN's colour profile, EXIF, XMP and IPTC as its format holds them; - is standard\n"
    "output (PNG unless --format says). A symbolic link is written through to its file, an existing\n"
    "file keeps its mode, and anything but a regular file is refused.\n"
    "\n"
    "With --out-dir, every IN is written to DIR under its own name and extension (or --format's);\n"
    "while the filter runs, the next picture is read and the last one written. A picture that fails\n"
    "is reported on a line of its own and the others go on; a summary line follows. The exit status\n"
    "is that of the first failure. \"Last Used\" is kept only when every picture succeeded.\n"
    "\n"
    "Options:\n";

constexpr const char* kHelpEnd =
    "  --format FORMAT        png, jpg, tiff, webp, heic or avif, instead of OUT's extension\n"
    "  --quality N            as --jpeg-quality: JPEG, WebP (100: lossless), HEIC and AVIF\n"
    "  --out-dir DIR          apply to every IN, writing DIR/NAME (DIR: an existing folder)\n"
    "  --overwrite            with --out-dir, replace outputs that exist (by default they are kept\n"
    "                         and reported as failures)\n"
    "  --timing               print `timing: read N ms, filter N ms, write N ms` on stderr\n"
    "  -h, --help             show this help and exit\n";

struct ApplyOptions {
  FilterOptions filter;
  std::vector<std::string> inputs;
  std::string output;
  std::optional<std::string> outDir;
  bool timing = false;
};

std::optional<ApplyOptions> parse(std::vector<std::string> words) {
  Arguments args(std::move(words));
  ApplyOptions o;
  bool overwrite = false;
  while (!args.done()) {
    if (args.takePositional(o.inputs)) continue;
    if (args.help()) {
      std::fputs(kHelpStart, stdout);
      std::fputs(kFilterOptionsHelp, stdout);
      std::fputs(kHelpEnd, stdout);
      printEnvironmentHelp("apply");
      return std::nullopt;
    }
    if (takeFilterOption(args, o.filter, "apply")) continue;
    if (auto v = args.value("--format")) o.filter.write.format = formatOption(*v, "apply");
    else if (auto v = args.value("--quality")) o.filter.write.jpegQuality = numberOption(*v, "--quality", 1, 100, "apply");
    else if (auto v = args.value("--out-dir")) o.outDir = *v;
    else if (args.flag("--overwrite")) overwrite = true;
    else if (args.flag("--timing")) o.timing = true;
    else usageError("unknown option " + args.peek(), "apply");
  }
  if (o.outDir) {
    if (o.inputs.empty()) usageError("apply --out-dir takes one or more input files", "apply");
    for (const std::string& in : o.inputs)
      if (isStandardStream(in)) usageError("apply --out-dir cannot read standard input", "apply");
    o.filter.write.replaceExisting = overwrite;
    return o;
  }
  if (overwrite) usageError("--overwrite goes with --out-dir", "apply");
  if (o.inputs.size() != 2) usageError("apply takes an input and an output file", "apply");
  o.output = o.inputs.back();
  o.inputs.pop_back();
  if (isStandardStream(o.output) && !o.filter.write.format) o.filter.write.format = FileFormat::Png;
  if (!o.filter.write.format && !formatForName(o.output))
    usageError(o.output + ": the output name must end in " + kPictureExtensions, "apply");
  return o;
}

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

ExitCode applyOne(const ApplyOptions& o) {
  const std::string& input = o.inputs.front();
  const FilterOptions& f = o.filter;
  const ChosenSetting chosen = chosenSetting(f);
  hosting::RunSettings run(chosen.record);
  PluginModule plugin = loadPlugin(f);
  Stopwatch clock;
  Metadata kept;
  Image source = readPicture(input, f.read, &kept);
  const FileFormat format = f.write.format ? *f.write.format : *formatForName(o.output);
  if (format == FileFormat::Jpeg && hasTransparency(source))
    throw CommandError(ExitCode::OutputImage, o.output + ": JPEG cannot keep the transparency of " + input +
                                                  "; write a PNG file");
  std::optional<Image> mask = readMask(f);
  if (mask) checkMask(*f.mask, *mask, source);
  const long long readMs = clock.lap();
  chosen.announce();

  ProgressBar bar(::isatty(STDERR_FILENO) ? stderr : nullptr);
  double filterSeconds = 0;
  Image result = filterPicture(plugin, source, mask ? &*mask : nullptr, f, bar, &filterSeconds);
  bar.clear();
  clock.lap();
  writePicture(o.output, result, f.write, &kept);
  const long long writeMs = clock.lap();
  run.commit();
  if (o.timing)
    std::fprintf(stderr, "timing: read %lld ms, filter %lld ms, write %lld ms\n", readMs,
                 static_cast<long long>(filterSeconds * 1000.0), writeMs);
  return ExitCode::Ok;
}

}  // namespace

ExitCode applyCommand(std::vector<std::string> words) {
  std::optional<ApplyOptions> parsed = parse(std::move(words));
  if (!parsed) return ExitCode::Ok;
  catchInterrupt();
  if (parsed->outDir) return applyBatch(parsed->filter, parsed->inputs, *parsed->outDir);
  return applyOne(*parsed);
}

}  // namespace ondamere::cli
