// SPDX-License-Identifier: MIT
#pragma once
// The dialog around a preview window or the diagrams, as far as they need one: a shown window of
// the main dialog's size, its surface, a run with a host image, an engine, and controls that
// hold a setting.
#include <memory>
#include <vector>

#include "engine/dialog_side.h"
#include "engine/render_engine.h"
#include "host/filter_record.h"
#include "model/model_driver.h"
#include "platform/dialog_template.h"
#include "platform/graphics.h"
#include "platform/window.h"
#include "presets/parameter_controls.h"
#include "engine/filter_run.h"
#include "ui/control.h"
#include "ui/ui_surface.h"

namespace ondamere::test {

inline constexpr std::int32_t kDialogWidth = 776;
inline constexpr std::int32_t kDialogHeight = 546;

class SettingControls : public ParameterControls {
 public:
  std::int32_t getValue(int index) override { return values[std::size_t(index)]; }
  void setValue(int index, std::int32_t value) override { values[std::size_t(index)] = value; }
  ParameterSet values = model::testing::rippleSetting();
};

class HarnessDialog : public DialogSide {
 public:
  platform::Window* dialogWindow() override { return window; }
  bool routeMouse(platform::Window*, std::uint32_t, platform::WParam, platform::LParam) override { return false; }
  void repaintPreview(PreviewBuffers& preview) override {
    if (auto* control = dynamic_cast<Control*>(&preview)) repaintControl(*control);
  }
  ParameterControls* parameterControls() override { return &controls; }
  platform::Window* window = nullptr;
  SettingControls controls;
};

inline std::intptr_t quietDialogProc(platform::Window*, std::uint32_t, platform::WParam, platform::LParam) { return 0; }

struct PreviewHarness {
  // A host image of w x h pixels with `channels` planes (and a mask when asked), reduced by `scale`.
  PreviewHarness(int w, int h, int channels, float scale, bool withMask = false)
      : image(model::testing::syntheticImage(w, h, channels, 5)), outData(image.pixels.size(), 0x5A) {
    platform::DialogTemplate t;
    t.style = platform::style::popup;
    window = platform::createDialog(nullptr, t, nullptr, quietDialogProc, 0);
    platform::setWindowPos(window, 0, 0, kDialogWidth, kDialogHeight, platform::position::noMove);
    dialog.window = window;
    host.imageSize = {std::int16_t(h), std::int16_t(w)};
    host.planes = std::int16_t(channels);
    host.inData = image.pixels.data();
    host.outData = outData.data();
    host.inRowBytes = image.rowBytes;
    if (withMask) {
      maskData.resize(std::size_t(w + 3) * h);
      for (std::size_t i = 0; i < maskData.size(); ++i) maskData[i] = std::uint8_t(i * 37);
      host.haveMask = 1;
      host.maskData = maskData.data();
      host.maskRowBytes = w + 3;
    }
    run.host = &host;
    run.channelCount = channels;
    run.previewScale = scale;
    run.dialog = &dialog;
    surface.window = window;
    surface.run = &run;
    state = std::make_unique<EngineModuleState>();
    engine = std::make_unique<RenderEngine>(run, *state);
  }
  ~PreviewHarness() {
    for (std::int32_t i = 0; i < surface.controlCount; ++i) delete surface.controls[std::size_t(i)];
    engine.reset();
    platform::destroyWindow(window);
  }
  // What the window shows at (x, y).
  platform::Color at(int x, int y) {
    platform::Canvas* c = platform::windowCanvas(window);
    const platform::Color colour = platform::getPixel(c, x, y);
    platform::releaseCanvas(window, c);
    return colour;
  }
  // Paints `control` into the window, as the paint cycle would.
  void paint(Control& control) {
    platform::Canvas* c = platform::windowCanvas(window);
    surface.paintDC = c;
    control.paint(c);
    surface.paintDC = nullptr;
    platform::releaseCanvas(window, c);
  }

  model::testing::TestImage image;
  std::vector<std::uint8_t> outData;
  std::vector<std::uint8_t> maskData;
  host::FilterRecord host{};
  FilterRun run;
  HarnessDialog dialog;
  UiSurface surface;
  platform::Window* window = nullptr;
  std::unique_ptr<EngineModuleState> state;
  std::unique_ptr<RenderEngine> engine;
};

}  // namespace ondamere::test
