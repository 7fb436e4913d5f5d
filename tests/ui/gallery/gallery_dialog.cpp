// SPDX-License-Identifier: MIT
#include "gallery_dialog.h"

#include <map>
#include <memory>

#include "../test_dialog.h"
#include "ui/controls/wave_diagram_view.h"
#include "host/filter_record.h"
#include "hosting/colour_service.h"
#include "platform/graphics.h"
#include "platform/module.h"
#include "engine/filter_run.h"
#include "presets/random_settings.h"
#include "ui/control.h"
#include "ui/control_fields.h"
#include "ui/controls/bitmap_button.h"
#include "ui/controls/colour_selector.h"
#include "ui/controls/diagram_box.h"
#include "ui/controls/link_label.h"
#include "ui/controls/slider.h"
#include "ui/controls/strip_selector.h"
#include "ui/dialog_geometry.h"
#include "ui/popup_panel.h"
#include "ui/ui_context.h"

namespace ondamere::test {
namespace {
using platform::LParam;
using platform::WParam;
using platform::Window;

constexpr std::uint32_t kKnob = 121;
constexpr std::uint32_t kShapeIcons = 0x801A8068;  // no such bitmap: the blank 104 x 26 icon image
constexpr std::int32_t kSliderCommand = 2000;
constexpr std::int32_t kLinkCommand = 1029;

struct Gallery {
  UiSurface surface;
  std::unique_ptr<UiContext> ui;
  FilterRun filterRun;  // the host's colours and the channel count for the colour selector
  host::FilterRecord host{};
  LinkLabel* link = nullptr;
  std::map<ParamIndex, Control*> parameters;  // the controls the random commands draw into
  GalleryRun run;
};

// A strip selector's label position word: dx + 0x8000 high, dy + 0x8000 low.
constexpr std::uint32_t labelAt(std::int32_t dx, std::int32_t dy) {
  return (std::uint32_t(dx + 0x8000) << 16) | std::uint32_t(dy + 0x8000);
}

void createControls(UiSurface& s, Gallery& g) {
  auto& p = g.parameters;
  p[viewAngle] = new Slider(s, kKnob, rectFromSize(30, 40, 0, 100), 5, sliderOffset(-26, 8), "",
                            sliderOffset(5, 18), "A vertical centred slider", kSliderCommand);
  p[lighting] = new Slider(s, kKnob, rectFromSize(92, 56, 50, 50), 5, sliderOffset(7, 14), "", sliderOffset(70, -18),
                           "A two-dimensional pad", kSliderCommand);
  p[wave1PlacementH] = new Slider(s, kKnob, rectFromSize(66, 146, 198, 0), 5, sliderOffset(-24, 6), "",
                                  sliderOffset(0, 0), "A 198-pixel centred slider", kSliderCommand);
  p[wave1Intensity] = new Slider(s, kKnob, rectFromSize(40, 182, 100, 0), 4, sliderOffset(108, 7), "Intensity",
                                 sliderOffset(0, 18), "A 100-pixel slider", kSliderCommand);
  p[brightness] = new Slider(s, kKnob, rectFromSize(40, 222, 100, 0), 134, sliderOffset(108, 7), "Brightness",
                             sliderOffset(25, 18), "The two-knob brightness slider", kSliderCommand);
  new BitmapButton(s, rectFromSize(190, 16, 0, 0), 202, 202, 1, "The same image twice");
  new BitmapButton(s, rectFromSize(244, 26, 0, 0), 200, 201, 191, "Two images");
  g.link = new LinkLabel(s, {176, 80}, "Visit the home page", kLinkCommand, "A link");
  auto* box = new DiagramBox(s, rectFromSize(176, 100, 110, 34), "A diagram box");
  box->inputEnabled = 1;

  p[wave1Visibility] = new StripSelector(s, {320, 16, 0, 0}, 217, labelAt(18, 0), "", 0, -3, "Wave-I Visibility",
                                         kSliderCommand, StripSelector::kTransparentFrame);
  p[wave2Visibility] = new StripSelector(s, {350, 16, 0, 0}, 217, labelAt(18, 0), "", 0, -3, "Wave-II Visibility",
                                         kSliderCommand, StripSelector::kTransparentFrame);
  p[backgroundColor] = new ColourSelector(s, rectFromSize(488, 16, 10, 10), 2016, "Background Color selector");
  p[transparencyMask] = new StripSelector(s, {320, 44, 50, 15}, 128, labelAt(18, 0), "Mask", 0, -3,
                                          "Transparency Mask", kSliderCommand, 0);
  p[showEdges] = new StripSelector(s, {400, 44, 80, 15}, 128, labelAt(18, 0), "Show Edges", 0, -3, "Show Edges mode",
                                   kSliderCommand, 0);
  p[wave1Spirality] = new StripSelector(s, {320, 72, 0, 0}, 216, labelAt(18, 0), "Spirality", 0, -9,
                                        "Spirality Multiplier", kSliderCommand, 0);
  auto* shape1 = new StripSelector(s, {410, 150, 26, 26}, kShapeIcons, labelAt(6, 16), "", 0, 3, "Waveshape selector",
                                   300, StripSelector::kGridStyle);
  p[wave1Shape] = shape1;
  p[wave2Shape] = new StripSelector(s, {470, 150, 26, 26}, kShapeIcons, labelAt(6, 16), "", 0, 3,
                                    "Waveshape selector", 302, StripSelector::kGridStyle);
  drawShapeIcons(shape1->image()->dc);  // the image both selectors share
  new BitmapButton(s, rectFromSize(480, 200, 0, 0), 211, 211, randomCommand::allSettings, "Random Settings Generator");
}

void keepValues(Gallery& g) {
  g.run.values.clear();
  for (std::int32_t i = 0; i < g.surface.controlCount; ++i)
    g.run.values.push_back(g.surface.controls[std::size_t(i)]->getValue());
  g.run.linkVisited = g.link->visited();
}

}  // namespace

GalleryRun runGallery(std::optional<std::uint32_t> seed) {
  Gallery g;
  g.ui = std::make_unique<UiContext>(g.surface, platform::thisModule(), nullptr);  // seeds the random draws
  if (seed) seedRandom(*seed);
  g.host.foreColor[0] = 40, g.host.foreColor[1] = 70, g.host.foreColor[2] = 160;
  g.host.backColor[0] = 250, g.host.backColor[1] = 200, g.host.backColor[2] = 60;
  g.host.colorServices = hosting::serveColourRequest;
  g.filterRun.host = &g.host;
  g.filterRun.channelCount = 4;
  g.surface.run = &g.filterRun;  // after the context: no settings store is touched
  TestDialog dialog("Control gallery", kGalleryWidth, kGalleryHeight, {8, 246, 512, 260});
  dialog.createControls = [&g](UiSurface& s) { createControls(s, g); };
  dialog.handle = [&g](Window* window, std::uint32_t message, WParam wParam, LParam lParam) -> std::intptr_t {
    if (message == platform::msg::setCursor) closePopupOnPressBeside(lParam);
    if (message != kCommandMessage) return 0;
    g.run.commands.push_back(std::int32_t(wParam));
    ControlFieldsOf fields([&g](ParamIndex p) {
      const auto found = g.parameters.find(p);
      return found == g.parameters.end() ? nullptr : found->second;
    });
    // The link shows its visited colour, the random commands their values.
    if (wParam == kLinkCommand || drawRandomCommand(std::int32_t(wParam), fields))
      platform::invalidate(window, nullptr);
    return 0;
  };
  dialog.closing = [&g] { keepValues(g); };
  g.run.result = runTestDialog(*g.ui, dialog);
  g.ui.reset();
  return g.run;
}

}  // namespace ondamere::test
