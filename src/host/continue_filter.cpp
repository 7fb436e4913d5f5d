#include "host/continue_filter.h"

#include <memory>

#include "engine/render_engine.h"
#include "host/preview_scale.h"
#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/window.h"
#include "presets/preset_library.h"
#include "presets/random_source.h"
#include "presets/registry_access.h"

namespace ondamere::host {
namespace {

platform::Window* hostWindow(const FilterRecord& record) {
  PlatformData* platform = record.platformData;
  return platform ? platform::hostWindow(platform->hwnd) : nullptr;
}

void runDialog(PresetLibrary& library, EntryState& state, MainDialog dialog, platform::Window* owner) {
  state.showDialog = 0;
  seedRandom(platform::tickCount());
  std::intptr_t failed = dialog ? dialog(library, owner) : 1;
  if (failed != 0) {
    platform::showMessageBox({"E", "", platform::MessageIcon::None, owner});
    state.entryResult = kResultCancelled;
  }
}

}  // namespace

void continueFilter(FilterRecord& record, EntryState& state, MainDialog dialog) {
  if (!record.inData || !record.outData || (record.haveMask && !record.maskData)) {
    state.entryResult = kResultOutOfMemory;
    return;
  }
  auto library = std::make_unique<PresetLibrary>();
  library->create(&record, kRegistryKey, kRecordVersion, kRecordRevision, kPackingTable,
                  static_cast<std::int32_t>(kRecordSize));
  library->channelCount = state.planeCount;
  library->previewScale = previewScale(record.imageSize);
  library->presetIndexBase = 6;
  {
    auto engine = std::make_unique<RenderEngine>(*library);
    state.mainEngine = engine.get();
    struct Unregister {
      EntryState& state;
      ~Unregister() {
        state.mainUi = nullptr;
        state.mainEngine = nullptr;
      }
    } unregister{state};
    if (state.showDialog) runDialog(*library, state, dialog, hostWindow(record));
    state.mainUi = nullptr;
    if (state.entryResult == kResultOk) state.entryResult = engine->renderPass();
  }
  if (state.entryResult == kResultOk) record.inRect = record.outRect = record.maskRect = Rect{0, 0, 0, 0};
  library->destroy();  // saves "Last Used" only when the rectangles were emptied
}

}  // namespace ondamere::host
