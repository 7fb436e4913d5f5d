// SPDX-License-Identifier: MIT
#pragma once
// The render engine over doubles of the dialog side: a real window of the portable backend whose
// controls consume presses, a progress bar that counts, a preview with buffers of its own.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "engine/dialog_side.h"
#include "engine/preview_buffers.h"
#include "engine/render_engine.h"
#include "host/filter_record.h"
#include "model_driver.h"
#include "platform/dialog_template.h"
#include "platform/window.h"
#include "presets/parameter_controls.h"
#include "engine/filter_run.h"

namespace ondamere::test {

// Controls that hold the parameters; the test changes them between passes.
class FakeControls : public ParameterControls {
 public:
  std::int32_t getValue(int index) override { return values[static_cast<std::size_t>(index)]; }
  void setValue(int index, std::int32_t value) override { values[static_cast<std::size_t>(index)] = value; }
  ParameterSet values = model::testing::rippleSetting();
};

// The dialog: a real window of the portable backend, whose controls consume mouse presses and,
// while consuming, change the setting (as a dragged slider does).
class FakeDialog : public DialogSide {
 public:
  FakeDialog() {
    platform::DialogTemplate t;
    t.width = 100;
    t.height = 100;
    t.items.push_back({"COMBOBOX", "", 1033, platform::style::child | platform::style::comboDropDownList, 0, 0, 50, 12});
    window = platform::createDialog(nullptr, t, nullptr, [](platform::Window*, std::uint32_t, platform::WParam, platform::LParam) -> std::intptr_t { return 0; }, 0);
  }
  ~FakeDialog() override { platform::destroyWindow(window); }
  platform::Window* dialogWindow() override { return window; }
  bool routeMouse(platform::Window*, std::uint32_t message, platform::WParam, platform::LParam) override {
    ++routed;
    if (message != platform::msg::leftButtonDown) return false;
    controls.values[wave1Frequency] += 1;
    if (whilePressed) whilePressed();
    return true;
  }
  void repaintPreview(PreviewBuffers&) override { ++repaints; }
  ParameterControls* parameterControls() override { return &controls; }
  // As the main dialog: sliders and toggles, and the waveshape selectors' left button.
  bool commandOnlyRenders(platform::WParam c) override { return c == 2000 || c == 2001 || c == 300 || c == 302; }

  std::function<void()> whilePressed;  // what else a consumed press does (a popup's loop, say)

  platform::Window* window = nullptr;
  FakeControls controls;
  int routed = 0;
  int repaints = 0;
};

class FakeProgress : public ProgressSink {
 public:
  void progress(std::int32_t total) override {
    if (total < 0)
      ++erased;
    else
      ++advanced, lastTotal = total;
    if (total >= 0 && onAdvance) onAdvance();
  }
  int erased = 0, advanced = 0, lastTotal = 0;
  std::function<void()> onAdvance;
};

// A preview of w x h pixels with its own buffers; `maskBytes` (w x h) is its selection, when given.
struct FakePreview : PreviewBuffers {
  FakePreview(int w, int h, int channels, std::vector<std::uint8_t> maskBytes)
      : src(model::testing::syntheticImage(w, h, channels)), out(src), selection(std::move(maskBytes)) {
    source = src.pixels.data();
    output = out.pixels.data();
    mask = selection.empty() ? nullptr : selection.data();
    imageWidth = w;
    imageHeight = h;
    displayWidth = w;
    sourceLoaded = true;
  }
  model::testing::TestImage src, out;
  std::vector<std::uint8_t> selection;
};

struct Fixture {
  explicit Fixture(int w = 24, int h = 20, int channels = 3, std::vector<std::uint8_t> mask = {})
      : preview(w, h, channels, std::move(mask)) {
    run.channelCount = channels;
    host.haveMask = preview.mask != nullptr;
    run.preview = &preview;
    run.dialog = &dialog;
    run.progress = &progress;
    run.host = &host;
    state = std::make_unique<EngineModuleState>();
    engine = std::make_unique<RenderEngine>(run, *state);
  }
  // One completed pass with a new setting.
  void renderNewSetting() {
    dialog.controls.values[wave1Decay] = (dialog.controls.values[wave1Decay] + 1) % 128;
    ASSERT_EQ(engine->renderPass(), 0);
  }
  host::FilterRecord host{};
  FilterRun run;
  FakeDialog dialog;
  FakeProgress progress;
  FakePreview preview;
  std::unique_ptr<EngineModuleState> state;
  std::unique_ptr<RenderEngine> engine;
};

}  // namespace ondamere::test
