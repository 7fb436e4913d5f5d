// SPDX-License-Identifier: MIT
#include "procedure.h"

#include <sys/stat.h>

#include <array>
#include <cstdint>
#include <exception>
#include <new>

#include "colour_selection.h"
#include "drawable_pixels.h"
#include "hosting/filter_host.h"
#include "hosting/headless_script.h"
#include "hosting/hosting_error.h"
#include "hosting/run_settings.h"
#include "hosting/plugin_module.h"
#include "hosting/preset_catalogue.h"
#include "hosting/progress_share.h"
#include "hosting/setting_choice.h"

namespace ondamere::gimp {
namespace {

bool isPreset(const std::string& name) {
  try {
    hosting::findPreset(name);
    return true;
  } catch (const hosting::HostingError&) {
    return false;
  }
}

bool isFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// A preset by the name the preset box shows; failing that, a record file.
hosting::SettingRequest chooseSetting(const ProcedureCall& call) {
  hosting::SettingRequest request;
  if (call.mode == GIMP_RUN_WITH_LAST_VALS) return request;  // the repeated filter: "Last Used"
  if (!call.setting.empty()) {
    if (!isPreset(call.setting) && isFile(call.setting)) request.recordFile = call.setting;
    else request.preset = call.setting;
  }
  request.changes = hosting::parseAssignments(call.changes);
  return request;
}

ProcedureOutcome failed(const std::string& why) {
  return {GIMP_PDB_EXECUTION_ERROR, "Ondamere: " + why + "; the image is unchanged"};
}

ProcedureOutcome filter(const ProcedureCall& call) {
  DrawablePixels pixels(call.image, call.drawable);
  if (!pixels.any()) return {};  // the selection lies beside the layer
  const hosting::SettingRequest request = chooseSetting(call);
  hosting::RunSettings run(request.any() ? std::optional(hosting::resolveSetting(request)) : std::nullopt);
  hosting::PluginModule module(hosting::findModule(ONDAMERE_GIMP_MODULE_DIR, ""));

  if (call.mode == GIMP_RUN_INTERACTIVE) offerColourSelection();
  hosting::ProgressShare share;
  int shownPercent = -1;  // no bar until the pass begins (after the dialog, when there is one)
  hosting::FilterJob job;
  job.source = &pixels.picture();
  job.mask = pixels.mask();
  job.askParameters = call.mode == GIMP_RUN_INTERACTIVE;  // from the menu: the dialog first
  // The dialog stays above the image window it was chosen from (its X11 window); a script's run
  // may come from no window.
  if (job.askParameters) job.parentWindow = imageWindow();
  // Our host's own environment may name a headless script (the plug-in's tests): lent to the module.
  if (const auto script = hosting::headlessScriptFromEnvironment()) hosting::lendHeadlessScript(*script);
  job.foreground = contextForeground();
  job.background = contextBackground();
  job.progress = [&](std::int32_t done, std::int32_t total) {
    if (shownPercent < 0) gimp_progress_init("Ondamere");
    if (!share.report(done, total) && shownPercent >= 0) return;
    int percent = static_cast<int>(share.fraction() * 100.0);
    if (percent == shownPercent) return;
    shownPercent = percent;
    gimp_progress_update(share.fraction());
  };
  const hosting::FilterOutcome outcome = hosting::runFilter(module.entry(), job);
  if (outcome.badRequest) return failed("the plug-in asked for data outside the picture");
  if (outcome.result == host::kResultCancelled) return {GIMP_PDB_CANCEL, "Ondamere: cancelled; the image is unchanged"};
  if (outcome.result != host::kResultOk) return failed(hosting::describeResult(outcome.result));
  // GIMP ends a plug-in whose progress is cancelled: the bar goes before the layer is written.
  if (shownPercent >= 0) gimp_progress_end();
  pixels.store(outcome.image);
  run.commit();
  return {};
}

}  // namespace

ProcedureOutcome runProcedure(const ProcedureCall& call) {
  try {
    return filter(call);
  } catch (const std::bad_alloc&) {
    return failed("out of memory");
  } catch (const std::exception& e) {
    return failed(e.what());
  }
}

}  // namespace ondamere::gimp
