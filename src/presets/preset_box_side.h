// SPDX-License-Identifier: MIT
#pragma once
// What the preset library asks of the main dialog while it runs: its preset box, the controls
// and the preset-name dialog. The main dialog's UI context implements it and registers it in the
// library as `presetBox` together with `ui`; tests use small doubles.
namespace ondamere {
namespace platform {
struct Window;
}

class ParameterControls;

class PresetBoxSide {
 public:
  virtual ~PresetBoxSide() = default;
  // The controls that edit the parameters; null when there are none. (The same operations of the
  // engine's DialogSide: one override in the UI context serves both.)
  virtual ParameterControls* parameterControls() = 0;
  // The main dialog window, owner of the library's message boxes.
  virtual platform::Window* dialogWindow() = 0;
  // Selects entry `index` of the preset box; -1 leaves it without a selection.
  virtual void selectEntry(int index) = 0;
  // The entry last loaded or saved (the UI context's `presetIndex`).
  virtual void setPresetIndex(int index) = 0;
  // Clicks the hidden button beside the box (box identifier + 1), so that the focus leaves the box.
  virtual void clickHiddenButton() = 0;
  // A preset was loaded: when the preview window has its source, set its `forceRender` and post
  // WM_PAINT to the dialog, whose paint then runs a preview pass.
  virtual void forcePreviewRender() = 0;
  // "SAVE USER PRESET": runs the preset-name dialog, saves or deletes, rebuilds the box.
  virtual void editUserPreset() = 0;
};

}  // namespace ondamere
