// SPDX-License-Identifier: MIT
#pragma once
// The main dialog's UI context: the framework's context, and what the preset library asks of the
// open dialog (its preset box, the controls, the preset-name dialog). It registers itself as the
// run's dialog and the library's `presetBox` while it lives.
#include <cstdint>
#include <memory>

#include "presets/preset_box_side.h"
#include "ui/control_fields.h"
#include "ui/progress_indicator.h"
#include "ui/ui_context.h"

namespace ondamere {

inline constexpr std::uint16_t kPresetBoxId = 1033;  // the hidden focus button is 1034
inline constexpr std::uint32_t kPaperTileId = 117;
inline constexpr std::uint32_t kHandCursorId = 120;

class PresetLibrary;
struct FilterRun;

class MainUi : public UiContext, public PresetBoxSide {
 public:
  MainUi(UiSurface& surface, platform::Module* instance, FilterRun& run);
  ~MainUi() override;

  // One override serves the engine's DialogSide and the library's PresetBoxSide.
  ParameterControls* parameterControls() override { return UiContext::parameterControls(); }
  platform::Window* dialogWindow() override { return UiContext::dialogWindow(); }

  void selectEntry(int index) override;
  void setPresetIndex(int index) override { presetIndex = index; }
  void clickHiddenButton() override;
  void forcePreviewRender() override;
  void editUserPreset() override;

  FilterRun& run;
  PresetLibrary& library;
  std::unique_ptr<ProgressIndicator> progress;  // made at set-up, destroyed when the dialog closes
  // What the random generators write: control i edits parameter i.
  ControlFieldsOf fields{[this](ParamIndex p) { return p < surface->controlCount ? surface->controls[p] : nullptr; }};
};

// Rebuilds the preset box `boxId` from the library, selects entry 0 and clicks the focus button;
// on the first fill of a run (the surface's presetBoxId differs, then stored) loads ">Last Used".
void fillPresetBox(PresetLibrary& library, UiSurface& surface, std::uint16_t boxId);

}  // namespace ondamere
