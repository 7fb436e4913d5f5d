// SPDX-License-Identifier: MIT
#include "commands/filter_run.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "commands/dialog_script.h"
#include "commands/exit_status.h"
#include "pictures/image_io.h"
#include "system/interrupt.h"

namespace ondamere::cli {
namespace {

std::string findPlugin(const std::optional<std::string>& given) {
  return given ? *given : hosting::findModule(ONDAMERE_PLUGIN_INSTALL_DIR, "; name it with --plugin PATH");
}

// The plug-in reads its thread count from the environment when it runs.
void chooseThreads(int threads) { setPluginEnvironment("ONDAMERE_THREADS", std::to_string(threads)); }

// `dialog`: the plug-in showed its dialog, whose Cancel is the user's own.
[[noreturn]] void pluginFailed(host::OSErr result, bool dialog) {
  std::string text = hosting::describeResult(result);
  if (dialog && result == host::kResultCancelled) throw CommandError(ExitCode::Cancelled, "cancelled; nothing written");
  switch (result) {
    case host::kResultUnsupportedImage: throw CommandError(ExitCode::UnsupportedImage, text);
    case host::kResultOutOfMemory: throw CommandError(ExitCode::OutOfMemory, text + "; nothing written");
    case host::kResultCancelled: throw CommandError(ExitCode::Cancelled, text + "; nothing written");
    default: throw CommandError(ExitCode::PluginFailed, text + "; nothing written");
  }
}

}  // namespace

void setPluginEnvironment(const char* name, const std::string& value) {
#ifdef _WIN32
  _putenv_s(name, value.c_str());
#else
  ::setenv(name, value.c_str(), 1);
#endif
}

PluginModule loadPlugin(const FilterOptions& options) {
  if (options.threads) chooseThreads(*options.threads);
  return PluginModule(findPlugin(options.plugin));
}

std::optional<Image> readMask(const FilterOptions& options) {
  if (!options.mask) return std::nullopt;
  return readGreyscale(*options.mask, options.read);
}

void checkMask(const std::string& path, const Image& mask, const Image& source) {
  if (mask.width != source.width || mask.height != source.height)
    throw CommandError(ExitCode::Mask, path + ": the mask is " + std::to_string(mask.width) + " x " +
                                           std::to_string(mask.height) + ", the picture " +
                                           std::to_string(source.width) + " x " + std::to_string(source.height));
}

ChosenSetting chosenSetting(const FilterOptions& options) {
  ChosenSetting chosen;
  chosen.record = hosting::resolveSetting(options.setting, &chosen.firstTimeDefault);
  return chosen;
}

void ChosenSetting::announce() const {
  if (!firstTimeDefault.empty())
    std::fprintf(stderr, "ondamere: no \"Last Used\" setting yet; using the preset %s\n", firstTimeDefault.c_str());
}

Image filterPicture(const PluginModule& plugin, const Image& source, const Image* mask, const FilterOptions& options,
                    ProgressBar& bar, double* continueSeconds) {
  hosting::FilterJob job;
  job.source = &source;
  job.mask = mask;
  job.foreground = options.foreground;
  job.background = options.background;
  job.shouldAbort = [] { return interrupted(); };
  job.askParameters = options.dialog;
  job.hostProc = ownHostProc();
  job.progress = [&bar](std::int32_t done, std::int32_t total) { bar.report(done, total); };
  hosting::FilterOutcome outcome = hosting::runFilter(plugin.entry(), job);
  if (continueSeconds) *continueSeconds = outcome.continueSeconds;
  if (interrupted()) throw CommandError(ExitCode::Interrupted, "interrupted; nothing written");
  if (outcome.badRequest)
    throw CommandError(ExitCode::PluginFailed, "the plug-in asked for data outside the picture; nothing written");
  if (outcome.result != host::kResultOk) pluginFailed(outcome.result, options.dialog);
  return std::move(outcome.image);
}

}  // namespace ondamere::cli
