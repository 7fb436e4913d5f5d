// SPDX-License-Identifier: MIT
// The page as a host of the plug-in interface: what web/page/ondamere.js calls. It drives the
// module's entry through src/hosting exactly as the `ondamere` command does, over pixels the page
// decoded, with the page as the dialog's front end and the browser's storage as the settings store.
#include <emscripten.h>

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <optional>
#include <string>

#include "host/plugin_entry.h"
#include "hosting/filter_host.h"
#include "hosting/hosting_error.h"
#include "hosting/preset_catalogue.h"
#include "hosting/run_settings.h"
#include "hosting/setting_choice.h"
#include "platform/portable/web/web_front_end.h"
#include "web/host/presets_json.h"

namespace {

using namespace ondamere;

EM_JS(void, pageProgress, (std::int32_t done, std::int32_t total), { Module.page.progress(done, total); });
EM_JS(int, pageAborts, (), { return Module.page.aborts() ? 1 : 0; });

// Outside the plug-in's codes: the setting could not be chosen or the store not read.
constexpr int kSettingFailed = -30000;

std::string& lastError() {
  static std::string text;
  return text;
}

hosting::Image& lastResult() {
  static hosting::Image image;
  return image;
}

// The front end is the page from the first call on.
platform::WebFrontEnd& webFrontEnd() {
  static platform::WebFrontEnd* installed = [] {
    auto frontEnd = std::make_unique<platform::WebFrontEnd>();
    platform::WebFrontEnd* raw = frontEnd.get();
    platform::installFrontEnd(std::move(frontEnd));
    return raw;
  }();
  return *installed;
}

}  // namespace

extern "C" {

// The preset box's entries as JSON (web/host/presets_json.h); null on a failure (ondamere_error).
EMSCRIPTEN_KEEPALIVE const char* ondamere_presets() {
  static std::string json;
  try {
    json = ondamere::web::presetsJson(hosting::presetCatalogue());
    return json.c_str();
  } catch (const std::exception& e) {
    lastError() = e.what();
    return nullptr;
  }
}

// The record for a preset (by name, or null), or for 64 record bytes (or null), with the changes
// "name=value,..." (or empty); neither: the setting the dialog starts from. 0 and the record in
// `out`, or kSettingFailed.
EMSCRIPTEN_KEEPALIVE int ondamere_choose(const char* preset, const std::uint8_t* record, const char* changes,
                                         std::uint8_t* out) {
  try {
    hosting::SettingRequest request;
    if (preset) request.preset = preset;
    if (changes && *changes) request.changes = hosting::parseAssignments(changes);
    hosting::RecordBytes chosen{};
    if (record) {
      std::copy(record, record + kRecordSize, chosen.begin());
      if (!isValidRecord(ConstRecord(chosen)))
        throw hosting::HostingError(hosting::HostingFailure::Setting, "the record is not a valid setting");
      chosen = hosting::withChanges(chosen, request.changes);
    } else {
      chosen = hosting::resolveSetting(request);
    }
    std::copy(chosen.begin(), chosen.end(), out);
    return 0;
  } catch (const std::exception& e) {
    lastError() = e.what();
    return kSettingFailed;
  }
}

// Filters `channels`-byte pixels (3 or 4) through the module: with the dialog when `dialog` is
// non-zero (from "Last Used" or `record`), else with `record` (null: what the plug-in loads).
// Returns the plug-in's result (0: the picture is in ondamere_result) or kSettingFailed.
EMSCRIPTEN_KEEPALIVE int ondamere_run(const std::uint8_t* pixels, int width, int height, int channels,
                                      const std::uint8_t* record, int dialog) {
  webFrontEnd();
  lastResult() = {};
  try {
    hosting::Image source;
    source.allocate(width, height, channels);
    std::copy(pixels, pixels + source.pixels.size(), source.pixels.begin());
    std::optional<hosting::RecordBytes> chosen;
    if (record) std::copy(record, record + kRecordSize, chosen.emplace().begin());
    hosting::RunSettings run(chosen);
    hosting::FilterJob job;
    job.source = &source;
    job.askParameters = dialog != 0;
    job.shouldAbort = [] { return pageAborts() != 0; };
    job.progress = [](std::int32_t done, std::int32_t total) {
      pageProgress(done, total);
      webFrontEnd().turnIfDue();  // the bar is drawn
    };
    hosting::FilterOutcome outcome = hosting::runFilter(&ENTRYPOINT, job);
    webFrontEnd().present();  // the dialog's view goes away
    if (outcome.badRequest) {
      lastError() = "the plug-in asked for data outside the picture";
      return kSettingFailed;
    }
    if (outcome.result != host::kResultOk) {
      lastError() = hosting::describeResult(outcome.result);
      return outcome.result;
    }
    run.commit();
    lastResult() = std::move(outcome.image);
    return 0;
  } catch (const std::exception& e) {
    webFrontEnd().present();
    lastError() = e.what();
    return kSettingFailed;
  }
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* ondamere_result() { return lastResult().pixels.data(); }
EMSCRIPTEN_KEEPALIVE const char* ondamere_error() { return lastError().c_str(); }

}  // extern "C"
