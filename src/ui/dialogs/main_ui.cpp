// SPDX-License-Identifier: MIT
#include "ui/dialogs/main_ui.h"

#include "ui/controls/preview_window.h"
#include "platform/system_controls.h"
#include "platform/window.h"
#include "engine/filter_run.h"
#include "ui/dialogs/preset_name_dialog.h"

namespace ondamere {

MainUi::MainUi(UiSurface& s, platform::Module* instance, FilterRun& filterRun)
    : UiContext(s, instance, &filterRun), run(filterRun), library(filterRun.presets) {
  library.presetBox = this;
}

MainUi::~MainUi() {
  progress.reset();
  if (library.presetBox == this) library.presetBox = nullptr;
}

void MainUi::selectEntry(int index) {
  platform::comboSelect(platform::dialogItem(surface->window, std::uint16_t(surface->presetBoxId)), index);
}

void MainUi::clickHiddenButton() {
  if (platform::Window* button = platform::dialogItem(surface->window, std::uint16_t(surface->presetBoxId + 1)))
    platform::clickButton(button);
}

void MainUi::forcePreviewRender() {
  if (!run.preview || !run.preview->sourceLoaded) return;
  run.preview->forceRender = true;
  platform::postMessage(surface->window, platform::msg::paint, 0, 0);
}

void MainUi::editUserPreset() { ondamere::editUserPreset(library, *surface, presetIndex); }

void fillPresetBox(PresetLibrary& library, UiSurface& surface, std::uint16_t boxId) {
  platform::Window* box = platform::dialogItem(surface.window, boxId);
  platform::comboReset(box);
  for (const std::string& entry : library.listPresetBox()) platform::comboAdd(box, entry);
  platform::comboSelect(box, 0);
  if (platform::Window* button = platform::dialogItem(surface.window, std::uint16_t(boxId + 1)))
    platform::clickButton(button);
  if (boxId != surface.presetBoxId) {
    surface.presetBoxId = boxId;
    const bool chosenListed = !library.chosenEntry.empty() && findBoxEntry(library.boxEntries(), library.chosenEntry) >= 0;
    library.selectPresetByName(chosenListed ? library.chosenEntry : ">Last Used");
  }
}

}  // namespace ondamere
