#include "ui/dialogs/main_ui.h"

#include "engine/preview_window.h"
#include "platform/system_controls.h"
#include "platform/window.h"
#include "presets/preset_library.h"
#include "ui/controls/slider.h"
#include "ui/controls/strip_selector.h"
#include "ui/dialogs/preset_name_dialog.h"

namespace ondamere {

MainUi::MainUi(UiSurface& s, platform::Module* instance, PresetLibrary& lib)
    : UiContext(s, instance, &lib), library(lib) {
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
  if (!library.preview || !library.preview->sourceLoaded) return;
  library.preview->forceRender = true;
  platform::postMessage(surface->window, platform::msg::paint, 0, 0);
}

void MainUi::editUserPreset() { ondamere::editUserPreset(library, *surface, presetIndex); }

namespace {
std::int32_t* fieldOf(Control* control, ControlField which) {
  if (auto* slider = dynamic_cast<Slider*>(control)) {
    switch (which) {
      case ControlField::x: return &slider->x;
      case ControlField::y: return &slider->y;
      case ControlField::x2: return &slider->x2;
      case ControlField::value: return nullptr;
    }
  }
  if (auto* selector = dynamic_cast<StripSelector*>(control))
    return which == ControlField::value ? &selector->value : nullptr;
  return nullptr;
}
}  // namespace

std::int32_t MainUi::field(ParamIndex parameter, ControlField which) {
  const std::int32_t* f = parameter < surface->controlCount ? fieldOf(surface->controls[parameter], which) : nullptr;
  return f ? *f : 0;
}

void MainUi::setField(ParamIndex parameter, ControlField which, std::int32_t value) {
  if (std::int32_t* f = parameter < surface->controlCount ? fieldOf(surface->controls[parameter], which) : nullptr)
    *f = value;
}

void fillPresetBox(PresetLibrary& library, UiSurface& surface, std::uint16_t boxId) {
  platform::Window* box = platform::dialogItem(surface.window, boxId);
  platform::comboReset(box);
  for (const std::string& entry : library.listPresetBox()) platform::comboAdd(box, entry);
  platform::comboSelect(box, 0);
  if (platform::Window* button = platform::dialogItem(surface.window, std::uint16_t(boxId + 1)))
    platform::clickButton(button);
  if (boxId != surface.presetBoxId) {
    surface.presetBoxId = boxId;
    library.selectPresetByName(">Last Used");
  }
}

}  // namespace ondamere
