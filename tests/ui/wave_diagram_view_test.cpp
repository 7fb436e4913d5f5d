// SPDX-License-Identifier: MIT
// The waveform diagrams on the dialog: drawn after each prepared pass when their shaping values
// changed, kept in images of their own and copied on every paint.
#include "ui/controls/wave_diagram_view.h"

#include <gtest/gtest.h>

#include "ui/controls/preview_window.h"
#include "preview_harness.h"

namespace ondamere {
namespace {
using platform::rgb;
using test::PreviewHarness;

constexpr platform::Color kDark = rgb(16, 0, 0);
constexpr platform::Color kLight = rgb(227, 217, 203);
constexpr platform::Color kMarker = rgb(255, 0, 255);

void fillDiagramAreas(PreviewHarness& h, platform::Color colour) {
  platform::Canvas* c = platform::windowCanvas(h.window);
  for (int y = 256; y <= 305; ++y) {
    for (int x = 540; x <= 645; ++x) platform::setPixel(c, x, y, colour);
    for (int x = 661; x <= 766; ++x) platform::setPixel(c, x, y, colour);
  }
  platform::releaseCanvas(h.window, c);
}

int pixelsOf(PreviewHarness& h, platform::Color colour) {
  int n = 0;
  for (int y = 256; y <= 305; ++y) {
    for (int x = 540; x <= 645; ++x) n += h.at(x, y) == colour;
    for (int x = 661; x <= 766; ++x) n += h.at(x, y) == colour;
  }
  return n;
}

// A dialog with a preview (which runs the passes) and the diagrams.
struct DiagramDialog {
  DiagramDialog() : h(40, 30, 3, 1.0f) {
    h.dialog.controls.values[wave1Shape] = 0;
    h.dialog.controls.values[wave2Shape] = 1;
    view = new WaveDiagramView(h.surface);
    preview = new PreviewWindow(h.surface, {26, 22, 526, 522}, {24, 528, 54, 543}, 2001);
  }
  void firstPaint() { h.paint(*preview); }
  void render() { ASSERT_EQ(h.engine->renderPass(), 0); }
  PreviewHarness h;
  WaveDiagramView* view;
  PreviewWindow* preview;
};

TEST(WaveDiagramView, TheFirstPassDrawsBothProfiles) {
  DiagramDialog d;
  EXPECT_EQ(d.h.run.diagrams, d.view);
  d.firstPaint();
  for (int x : {593, 714}) {
    for (int y = 285; y <= 305; ++y) EXPECT_EQ(d.h.at(x, y), kDark) << x << ", " << y;
    EXPECT_EQ(d.h.at(x, 280), rgb(147, 135, 126)) << x;
    for (int y = 256; y <= 277; ++y) EXPECT_EQ(d.h.at(x, y), kLight) << x << ", " << y;
  }
}

TEST(WaveDiagramView, ValuesOutsideTheDiagramWriteNoPixel) {
  DiagramDialog d;
  d.firstPaint();
  fillDiagramAreas(d.h, kMarker);
  for (ParamIndex index : {wave1Intensity, wave2Intensity, wave1Visibility, wave1Rotate, wave2Rotate,
                           wave1PlacementH, wave2PlacementV, wave1Spirality, wave2Spirality}) {
    d.h.dialog.controls.values[index] += 1;
    d.render();
    EXPECT_EQ(pixelsOf(d.h, kMarker), 2 * 106 * 50) << "parameter " << index;
  }
  d.h.dialog.controls.values[wave2Frequency] += 1;
  d.render();
  EXPECT_EQ(pixelsOf(d.h, kMarker), 106 * 50) << "only the Wave-II diagram is drawn again";
  d.h.dialog.controls.values[wave1Sweep] = 28;
  d.render();
  fillDiagramAreas(d.h, kMarker);
  d.h.dialog.controls.values[wave1Sweep] = 29;
  d.render();
  EXPECT_EQ(pixelsOf(d.h, kMarker), 106 * 50) << "sweeps that truncate alike still redraw";
}

TEST(WaveDiagramView, EveryPaintShowsTheDiagrams) {
  DiagramDialog d;
  d.firstPaint();
  fillDiagramAreas(d.h, kMarker);
  d.h.paint(*d.view);
  EXPECT_EQ(pixelsOf(d.h, kMarker), 0);
  EXPECT_EQ(d.h.at(593, 300), kDark);
}

TEST(WaveDiagramView, ReopeningWithTheSameSettingShowsBoth) {
  auto state = std::make_unique<EngineModuleState>();
  for (int opening = 0; opening < 2; ++opening) {
    DiagramDialog d;
    d.h.engine.reset();
    d.h.engine = std::make_unique<RenderEngine>(d.h.run, *state);  // the model lives on
    d.firstPaint();
    EXPECT_EQ(pixelsOf(d.h, kDark) > 0, true) << "opening " << opening;
    EXPECT_EQ(d.h.at(714, 300), kDark) << "opening " << opening;
  }
}

TEST(WaveDiagramView, DestructionUnregisters) {
  DiagramDialog d;
  delete d.view;
  d.h.surface.controls[0] = nullptr;
  EXPECT_EQ(d.h.run.diagrams, nullptr);
}

TEST(ShapeIcons, TheStripOfFourIcons) {
  platform::Image* strip = platform::createImage(nullptr, 104, 26);
  platform::Canvas* dc = platform::createMemoryCanvas(nullptr);
  platform::selectImage(dc, strip);
  drawShapeIcons(dc);
  const int corner[] = {141, 246, 17, 187};
  for (int s = 0; s < 4; ++s) {
    EXPECT_EQ(platform::getPixel(dc, 26 * s + 13, 13), rgb(127, 127, 0)) << s;
    EXPECT_EQ(platform::getPixel(dc, 26 * s, 0), rgb(std::uint8_t(corner[s]), std::uint8_t(corner[s]), 0)) << s;
  }
  platform::deleteCanvas(dc);
  platform::deleteImage(strip);
}

}  // namespace
}  // namespace ondamere
