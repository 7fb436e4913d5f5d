// SPDX-License-Identifier: MIT
#include "entry/continue_filter.h"

#include <memory>

#include "engine/filter_run.h"
#include "engine/render_engine.h"
#include "entry/preview_scale.h"
#include "entry/own_host_loans.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "presets/random_source.h"
#include "presets/registry_access.h"

namespace ondamere::host {
namespace {

platform::Window* hostWindow(const FilterRecord& record) {
  PlatformData* platform = record.platformData;
  return platform ? platform::hostWindow(platform->hwnd) : nullptr;
}

void runDialog(FilterRun& run, EntryState& state, MainDialog dialog, platform::Window* owner) {
  state.showDialog = 0;
  seedRandom(platform::tickCount());
  std::intptr_t failed = dialog ? dialog(run, owner) : 1;
  if (failed != 0) {
    platform::showMessageBox({"E", "", platform::MessageIcon::None, owner});
    state.entryResult = kResultCancelled;
  } else {
    state.entryResult = run.result;
  }
}

}  // namespace

void continueFilter(FilterRecord& record, EntryState& state, MainDialog dialog) {
  if (!record.inData || !record.outData || (record.haveMask && !record.maskData)) {
    state.entryResult = kResultOutOfMemory;
    return;
  }
  auto run = std::make_unique<FilterRun>();
  run->presets.create(kRegistryKey, kRecordVersion, kRecordRevision, kPackingTable, static_cast<std::int32_t>(kRecordSize));
  run->host = &record;
  run->channelCount = state.planeCount;
  run->previewScale = previewScale(record.imageSize);
  run->module = state.moduleInstance;
  run->presets.presetIndexBase = 6;
  run->presets.chosenEntry = chosenPresetOf(record);
  {
    auto engine = std::make_unique<RenderEngine>(*run);
    if (state.showDialog) runDialog(*run, state, dialog, hostWindow(record));
    if (state.entryResult == kResultOk) state.entryResult = engine->renderPass();
  }
  if (state.entryResult == kResultOk) record.inRect = record.outRect = record.maskRect = Rect{0, 0, 0, 0};
  run->presets.finish(record.inRect.right == 0);  // "Last Used" only when the rectangles were emptied
}

}  // namespace ondamere::host
