#include "gallery_dialog.h"

#include <memory>

#include "platform/graphics.h"
#include "platform/module.h"
#include "ui/control.h"
#include "ui/controls/bitmap_button.h"
#include "ui/controls/diagram_box.h"
#include "ui/controls/link_label.h"
#include "ui/controls/slider.h"
#include "ui/dialog_geometry.h"
#include "../test_dialog.h"
#include "ui/ui_context.h"

namespace ondamere::test {
namespace {
using platform::LParam;
using platform::WParam;
using platform::Window;

constexpr std::uint32_t kKnob = 121;
constexpr std::int32_t kSliderCommand = 2000;
constexpr std::int32_t kLinkCommand = 1029;

struct Gallery {
  UiSurface surface;
  std::unique_ptr<UiContext> ui;
  LinkLabel* link = nullptr;
  GalleryRun run;
};

void createControls(UiSurface& s, Gallery& g) {
  new Slider(s, kKnob, rectFromSize(30, 40, 0, 100), 5, sliderOffset(-26, 8), "", sliderOffset(5, 18),
             "A vertical centred slider", kSliderCommand);
  new Slider(s, kKnob, rectFromSize(92, 56, 50, 50), 5, sliderOffset(7, 14), "", sliderOffset(70, -18),
             "A two-dimensional pad", kSliderCommand);
  new Slider(s, kKnob, rectFromSize(66, 146, 198, 0), 5, sliderOffset(-24, 6), "", sliderOffset(0, 0),
             "A 198-pixel centred slider", kSliderCommand);
  new Slider(s, kKnob, rectFromSize(40, 182, 100, 0), 4, sliderOffset(108, 7), "Intensity", sliderOffset(0, 18),
             "A 100-pixel slider", kSliderCommand);
  new Slider(s, kKnob, rectFromSize(40, 222, 100, 0), 134, sliderOffset(108, 7), "Brightness", sliderOffset(25, 18),
             "The two-knob brightness slider", kSliderCommand);
  new BitmapButton(s, rectFromSize(190, 16, 0, 0), 202, 202, 1, "The same image twice");
  new BitmapButton(s, rectFromSize(244, 26, 0, 0), 200, 201, 191, "Two images");
  g.link = new LinkLabel(s, {176, 80}, "Visit the home page", kLinkCommand, "A link");
  auto* box = new DiagramBox(s, rectFromSize(176, 100, 110, 34), "A diagram box");
  box->inputEnabled = 1;
}

void keepValues(Gallery& g) {
  g.run.values.clear();
  for (std::int32_t i = 0; i < g.surface.controlCount; ++i)
    g.run.values.push_back(g.surface.controls[std::size_t(i)]->getValue());
  g.run.linkVisited = g.link->visited;
}

}  // namespace

GalleryRun runGallery() {
  Gallery g;
  g.ui = std::make_unique<UiContext>(g.surface, platform::thisModule(), nullptr);
  TestDialog dialog("Control gallery", kGalleryWidth, kGalleryHeight, {8, 246, 292, 260});
  dialog.createControls = [&g](UiSurface& s) { createControls(s, g); };
  dialog.handle = [&g](Window* window, std::uint32_t message, WParam wParam, LParam) -> std::intptr_t {
    if (message != kCommandMessage) return 0;
    g.run.commands.push_back(std::int32_t(wParam));
    if (wParam == kLinkCommand) platform::invalidate(window, nullptr);  // shows the visited colour
    return 0;
  };
  dialog.closing = [&g] { keepValues(g); };
  g.run.result = runTestDialog(*g.ui, dialog);
  g.ui.reset();
  return g.run;
}

}  // namespace ondamere::test
