// SPDX-License-Identifier: MIT
// ondamere animate: the filter over one picture many times, its setting moving from frame to frame,
// written as an animation. Each frame is a final pass through the module, as a host repeats the
// filter; finished frames are encoded alongside while the next one renders.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <thread>

#include "animation/animation_writer.h"
#include "commands/arguments.h"
#include "commands/commands.h"
#include "commands/filter_options.h"
#include "commands/filter_run.h"
#include "animation/frame_pipeline.h"
#include "animation/frame_settings.h"
#include "hosting/run_settings.h"
#include "pictures/image_io.h"
#include "system/interrupt.h"
#include "commands/progress_bar.h"

namespace ondamere::cli {
namespace {

using hosting::RecordBytes;

constexpr const char* kHelpStart =
    "Usage: ondamere animate [OPTIONS] IN OUT\n"
    "Renders frames of the Ondamere filter over the picture IN and writes them to OUT as an\n"
    "animation. The first frame has the chosen setting (as in `ondamere apply`: --preset, --record,\n"
    "--set, or \"Last Used\"), the last the setting of --to and --set-to, and the frames between move\n"
    "every parameter in even steps from one to the other. Without --to or --set-to, both waves sweep\n"
    "from -50 to 50 once, so that the rings travel outward. \"Last Used\" is left as it was.\n"
    "\n"
    "IN is a PNG or JPEG file, or - for standard input, as for `ondamere apply`.\n"
    "OUT is an animated WebP (.webp), an animated PNG (.png; a viewer that knows no animation shows\n"
    "the first frame), an animated GIF (.gif; one palette per frame, transparency below alpha 128),\n"
    "a video (.mp4: H.264; .webm: VP9; 4:2:0 in BT.709 colours, transparency shown over black), or,\n"
    "when it ends in /, a new or empty folder of numbered PNG frames (frame-0001.png, ...).\n"
#ifdef _WIN32
    "This Windows command writes the folder of frames only.\n"
#endif
    "Ctrl-C stops and writes nothing.\n"
    "\n"
    "Options:\n";

constexpr const char* kHelpEnd =
    "  --to PRESET|FILE       the setting of the last frame: a 64-byte record file, or else a preset\n"
    "  --set-to NAME=VALUE,...  change parameters over the last frame's setting\n"
    "  --frames N             frames from the first setting to the last, 1 to 10000; default 50\n"
    "  --fps N                frames per second, 1 to 100; default 25\n"
    "  --loop                 play the frames forward, then back, so that the loop has no jump\n"
    "  --format webp|png|gif|mp4|webm  the output format, instead of OUT's extension\n"
    "  --quality N            WebP: lossy at this quality, 0 to 100 (default: near-lossless); video:\n"
    "                         its constant quality, 0 to 100 (default 70)\n"
    "  --lossless             WebP: lossless, every pixel exact\n"
    "  --no-dither            GIF: map each pixel to its nearest palette colour, without dithering\n"
    "  -h, --help             show this help and exit\n";

struct AnimateOptions {
  FilterOptions filter;
  std::optional<std::string> to;
  std::vector<std::pair<int, std::int32_t>> changesTo;
  int frames = 50;
  int fps = 25;
  bool loop = false;
  bool dither = true;
  bool lossless = false;
  std::optional<int> quality;
  std::optional<AnimationFormat> format;
  std::string input, output;
};

std::optional<AnimateOptions> parse(std::vector<std::string> words) {
  AnimateOptions o;
  const bool run = parseFilterCommand(std::move(words), "animate", kHelpStart, kHelpEnd, o.filter, o.input,
                                      o.output, [&o](Arguments& args) {
    if (auto v = args.value("--to")) o.to = *v;
    else if (auto v = args.value("--set-to")) {
      auto changes = hosting::parseAssignments(*v, "--set-to");
      o.changesTo.insert(o.changesTo.end(), changes.begin(), changes.end());
    } else if (auto v = args.value("--frames")) o.frames = numberOption(*v, "--frames", 1, 10000, "animate");
    else if (auto v = args.value("--fps")) o.fps = numberOption(*v, "--fps", 1, 100, "animate");
    else if (args.flag("--loop")) o.loop = true;
    else if (args.flag("--no-dither")) o.dither = false;
    else if (args.flag("--lossless")) o.lossless = true;
    else if (auto v = args.value("--quality")) o.quality = numberOption(*v, "--quality", 0, 100, "animate");
    else if (auto v = args.value("--format")) {
      o.format = animationFormatNamed(*v);
      if (!o.format) usageError("--format takes webp, png, gif, mp4 or webm", "animate");
    } else return false;
    return true;
  });
  if (!run) return std::nullopt;
  const std::optional<AnimationFormat> named = animationFormatFor(o.output);
  if (o.format && named == AnimationFormat::FrameFolder) usageError("a folder of frames (OUT/) takes no --format", "animate");
  if (!o.format) o.format = named;
  if (!o.format)
    usageError(o.output + ": the output must end in .webp, .png, .gif, .mp4, .webm or / (a folder of frames)", "animate");
  const bool video = *o.format == AnimationFormat::Mp4 || *o.format == AnimationFormat::WebM;
  if (o.quality && *o.format != AnimationFormat::WebP && !video)
    usageError("--quality goes with a .webp, .mp4 or .webm output", "animate");
  if (!o.dither && *o.format != AnimationFormat::Gif) usageError("--no-dither goes with a .gif output", "animate");
  if (o.lossless && *o.format != AnimationFormat::WebP) usageError("--lossless goes with a .webp output", "animate");
  if (o.lossless && o.quality) usageError("--lossless and --quality exclude each other", "animate");
  return o;
}

struct Endpoints {
  RecordBytes first, last;
  ChosenSetting chosen;  // announced once the inputs are read
};

Endpoints endpoints(const AnimateOptions& o) {
  const ChosenSetting chosenFirst = chosenSetting(o.filter);
  const RecordBytes& chosen = chosenFirst.record;
  if (!o.to && o.changesTo.empty())
    return {hosting::withChanges(chosen, {{wave1Sweep, 0}, {wave2Sweep, 0}}),
            hosting::withChanges(chosen, {{wave1Sweep, 100}, {wave2Sweep, 100}}), chosenFirst};
  RecordBytes target = chosen;
  if (o.to) {
    hosting::SettingRequest request;
    std::error_code error;
    if (std::filesystem::is_regular_file(*o.to, error))
      request.recordFile = *o.to;
    else
      request.preset = *o.to;
    target = hosting::resolveSetting(request);
  }
  return {chosen, hosting::withChanges(target, o.changesTo), chosenFirst};
}

ParameterSet parametersOf(const RecordBytes& record) {
  ParameterSet params{};
  unpackRecord(ConstRecord(record), params);
  return params;
}

ExitCode animate(const AnimateOptions& o) {
  const FilterOptions& f = o.filter;
  const Endpoints ends = endpoints(o);
  hosting::RunSettings run(ends.first);  // never committed: each frame's setting passes through it
  PluginModule plugin = loadPlugin(f);
  Metadata kept;
  const Image source = readPicture(o.input, f.read, &kept);
  std::optional<Image> mask = readMask(f);
  if (mask) checkMask(*f.mask, *mask, source);
  ends.chosen.announce();

  const ParameterSet first = parametersOf(ends.first), last = parametersOf(ends.last);
  const std::vector<int> order = frameOrder(o.frames, o.loop);

  AnimationPlan plan;
  plan.width = source.width;
  plan.height = source.height;
  plan.channels = source.channels;
  plan.frames = static_cast<int>(order.size());
  plan.fps = o.fps;
  plan.quality = o.quality;
  plan.dither = o.dither;
  plan.lossless = o.lossless;
  plan.pngLevel = f.write.pngLevel;
  plan.profile = keptBy(kept, f.write.keep).icc;

  // Two frames encode beside the one rendering (on every core), each PNG on a share of the cores;
  // with the source, four frames in memory however long the animation.
  const int cores = std::max(1, f.threads.value_or(static_cast<int>(std::thread::hardware_concurrency())));
  plan.pngThreads = std::max(1, cores / 4);
  plan.videoThreads = std::max(1, cores / 2);
  std::unique_ptr<AnimationWriter> writer = openAnimation(o.output, *o.format, plan);
  FramePipeline pipeline(*writer, 2, 2);
  ProgressBar bar(::isatty(STDERR_FILENO) ? stderr : nullptr);
  for (std::size_t i = 0; i < order.size(); ++i) {
    bar.beginPass(static_cast<int>(i), static_cast<int>(order.size()));
    run.hold(frameRecord(ends.first, frameParameters(first, last, order[i], o.frames)));
    pipeline.push(filterPicture(plugin, source, mask ? &*mask : nullptr, f, bar));
  }
  pipeline.finish();
  bar.clear();
  if (interrupted()) throw CommandError(ExitCode::Interrupted, "interrupted; nothing written");
  writer->commit();
  return ExitCode::Ok;
}

}  // namespace

ExitCode animateCommand(std::vector<std::string> words) {
  std::optional<AnimateOptions> parsed = parse(std::move(words));
  if (!parsed) return ExitCode::Ok;
  catchInterrupt();
  return animate(*parsed);
}

}  // namespace ondamere::cli
