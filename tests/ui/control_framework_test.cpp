// SPDX-License-Identifier: MIT
// The control framework: routing, switching controls off, the status line, the progress bar and
// the module's folder.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/dialog_template.h"
#include "platform/graphics.h"
#include "platform/headless_session.h"
#include "platform/module.h"
#include "platform/settings_store.h"
#include "engine/filter_run.h"
#include "presets/temp_settings.h"
#include "ui/control.h"
#include "ui/dialog_geometry.h"
#include "ui/progress_indicator.h"
#include "ui/skin_drawing.h"
#include "ui/ui_context.h"

namespace ondamere {
namespace {
using platform::Color;
using platform::rgb;

// Records what it is offered and paints a block in one colour for each look.
class Probe : public Control {
 public:
  Probe(UiSurface& s, std::string_view text, platform::Rect r, std::uint32_t consumes = 0)
      : Control(s, text), rect(r), consumes_(consumes) {}
  std::int32_t handleMouse(platform::Window*, std::uint32_t message, platform::WParam, platform::LParam) override {
    seen.push_back(message);
    return message == consumes_ ? 1 : 0;
  }
  void paint(platform::Canvas* dc) override {
    ++paints;
    const Color c = visible ? rgb(200, 0, 0) : rgb(0, 0, 200);
    for (std::int32_t y = rect.top; y < rect.bottom; ++y)
      for (std::int32_t x = rect.left; x < rect.right; ++x) platform::setPixel(dc, x, y, c);
  }
  std::int32_t getValue() override { return value; }
  void setValue(std::int32_t v) override { value = v; }
  platform::Rect rect;
  std::vector<std::uint32_t> seen;
  int paints = 0;
  std::int32_t value = 0;

 private:
  std::uint32_t consumes_;
};

std::intptr_t quietProc(platform::Window*, std::uint32_t, platform::WParam, platform::LParam) { return 0; }

// A shown window of 200 x 100 pixels with a UI context set up on the paper and a status line.
class Framework : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::DialogTemplate t;
    t.style = platform::style::popup;
    window = platform::createDialog(nullptr, t, nullptr, quietProc, 0);
    platform::setWindowPos(window, 0, 0, 200, 100, platform::position::noMove);
    ui = std::make_unique<UiContext>(surface, platform::thisModule(), nullptr);
    const platform::Rect status{10, 80, 190, 94};
    ui->setUp(window, 117, 120, &status);
    canvas = platform::windowCanvas(window);
  }
  void TearDown() override {
    platform::releaseCanvas(window, canvas);
    ui.reset();
    platform::destroyWindow(window);
  }
  Color at(int x, int y) { return platform::getPixel(canvas, x, y); }
  std::vector<Color> statusPixels() {
    std::vector<Color> p;
    for (int y = 80; y < 94; ++y)
      for (int x = 10; x < 190; ++x) p.push_back(at(x, y));
    return p;
  }
  void paintCycle() {
    ui->beginPaint();
    ui->paintAll();
    ui->endPaint();
  }

  test::Headless headless;
  UiSurface surface;
  platform::Window* window = nullptr;
  std::unique_ptr<UiContext> ui;
  platform::Canvas* canvas = nullptr;
};

TEST_F(Framework, RoutingOffersMessagesInCreationOrderUntilOneConsumes) {
  auto* first = new Probe(surface, "", {});
  auto* second = new Probe(surface, "", {}, platform::msg::mouseMove);
  auto* third = new Probe(surface, "", {});
  auto* off = new Probe(surface, "", {});
  off->inputEnabled = 0;
  EXPECT_TRUE(ui->routeMouse(window, platform::msg::mouseMove, 0, 0));
  EXPECT_FALSE(ui->routeMouse(window, platform::msg::leftButtonDown, 1, 0));
  EXPECT_FALSE(ui->routeMouse(window, platform::msg::mouseWheel, 0, 0));  // not routed
  EXPECT_FALSE(ui->routeMouse(window, platform::msg::command, 0, 0));
  EXPECT_EQ(first->seen, (std::vector<std::uint32_t>{platform::msg::mouseMove, platform::msg::leftButtonDown}));
  EXPECT_EQ(second->seen, (std::vector<std::uint32_t>{platform::msg::mouseMove, platform::msg::leftButtonDown}));
  EXPECT_EQ(third->seen, (std::vector<std::uint32_t>{platform::msg::leftButtonDown}));
  EXPECT_TRUE(off->seen.empty());
  EXPECT_EQ(surface.paintDC, nullptr);  // the routing canvas is given back
  EXPECT_EQ(ui->getValue(2), 0);
  ui->setValue(2, 41);
  EXPECT_EQ(third->value, 41);  // parameter i is controls[i]
  EXPECT_EQ(ui->getValue(99), 0);
}

// Paints the whole dialog from inside its own handleMouse, as happens when a control opens a popup
// panel and the dialog repaints while the panel's loop runs, then repaints itself.
class PaintsWhileRouted : public Probe {
 public:
  PaintsWhileRouted(UiSurface& s, UiContext& ui, platform::Rect r) : Probe(s, "", r), ui_(ui) {}
  std::int32_t handleMouse(platform::Window*, std::uint32_t, platform::WParam, platform::LParam) override {
    ui_.beginPaint();
    ui_.paintAll();
    ui_.endPaint();
    repaintControl(*this);
    return 1;
  }

 private:
  UiContext& ui_;
};

TEST_F(Framework, APaintCycleDuringRoutingLeavesNoCanvasBehind) {
  auto* control = new PaintsWhileRouted(surface, *ui, {20, 20, 30, 30});
  EXPECT_TRUE(ui->routeMouse(window, platform::msg::leftButtonDown, 1, 0));
  EXPECT_EQ(control->paints, 2);
  EXPECT_EQ(at(25, 25), rgb(200, 0, 0));
  EXPECT_EQ(surface.paintDC, nullptr);  // the routing canvas is released (the sanitizer build sees leaks)
}

// A paint delivered inside another (a popup's loop during a pass that a paint started) gives the
// outer paint its canvas and record back, so the outer paint draws on and ends what it began.
TEST_F(Framework, APaintInsideAPaintRestoresTheOuterOne) {
  auto* control = new Probe(surface, "", {20, 20, 30, 30});
  platform::invalidate(window, nullptr);
  platform::Canvas* outer = ui->beginPaint();
  const platform::PaintRecord outerRecord = ui->paintRecord;
  platform::invalidate(window, nullptr);
  paintCycle();
  EXPECT_EQ(surface.paintDC, outer);
  EXPECT_EQ(ui->paintRecord.canvas, outerRecord.canvas);
  EXPECT_EQ(ui->paintRecord.update, outerRecord.update);
  ui->paintAll();  // draws on the outer canvas, which still works
  ui->endPaint();
  EXPECT_EQ(surface.paintDC, nullptr);
  EXPECT_EQ(control->paints, 2);
  EXPECT_EQ(at(25, 25), rgb(200, 0, 0));
}

TEST_F(Framework, ASurfaceWithoutControlsRoutesNothing) {
  EXPECT_FALSE(ui->routeMouse(window, platform::msg::leftButtonDown, 1, 0));
}

TEST_F(Framework, ASwitchedOffControlDrawsItsHiddenLookOnceAndIsSkippedAfterwards) {
  auto* probe = new Probe(surface, "", {20, 20, 30, 30}, platform::msg::leftButtonDown);
  paintCycle();
  EXPECT_EQ(at(25, 25), rgb(200, 0, 0));
  setEnabled(*probe, false);
  EXPECT_EQ(probe->paints, 2);
  EXPECT_EQ(at(25, 25), rgb(0, 0, 200));  // the hidden look
  repaintControl(*probe);
  paintCycle();
  EXPECT_EQ(probe->paints, 2);  // skipped by repaints and by the paint cycle
  EXPECT_FALSE(ui->routeMouse(window, platform::msg::leftButtonDown, 1, 0));
  EXPECT_TRUE(probe->seen.empty());
  setEnabled(*probe, true);
  EXPECT_EQ(probe->paints, 3);
  EXPECT_EQ(at(25, 25), rgb(200, 0, 0));
  EXPECT_TRUE(ui->routeMouse(window, platform::msg::leftButtonDown, 1, 0));
}

TEST_F(Framework, StatusLineChangesOnlyWhenTheStateChangesAndTheTextIsNotEmpty) {
  auto* quiet = new Probe(surface, "", {});
  auto* talker = new Probe(surface, "Wave-I Frequency", {});
  paintCycle();
  const auto paper = statusPixels();
  showStatus(*quiet, true);  // no text: nothing
  EXPECT_EQ(quiet->statusShown, 0);
  EXPECT_EQ(statusPixels(), paper);
  showStatus(*talker, false);  // already hidden: nothing
  EXPECT_EQ(statusPixels(), paper);
  showStatus(*talker, true);
  EXPECT_EQ(talker->statusShown, 1);
  const auto shown = statusPixels();
  EXPECT_NE(shown, paper);
  // Draw over the line: showing again must not redraw it.
  platform::setPixel(canvas, 12, 85, rgb(1, 2, 3));
  showStatus(*talker, true);
  EXPECT_EQ(at(12, 85), rgb(1, 2, 3));
  showStatus(*talker, false);
  EXPECT_EQ(statusPixels(), paper);
}

TEST_F(Framework, ProgressSegmentsFor13SegmentsAndATotalOf37) {
  ProgressIndicator bar(surface, rectFromSize(40, 7, 160, 0), 131);
  EXPECT_EQ(bar.segmentCount, 13);
  EXPECT_EQ(bar.bottom, 12);
  bar.progress(-1);
  auto middle = [&](int segment) { return at(40 + 12 * segment + 5, 9); };
  std::vector<Color> paper;
  for (int s = 0; s < 13; ++s) paper.push_back(middle(s));
  std::vector<int> drawnOnCall(13, 0);
  for (int call = 1; call <= 40; ++call) {
    bar.progress(37);
    for (int s = 0; s < 13; ++s)
      if (!drawnOnCall[s] && middle(s) != paper[s]) drawnOnCall[s] = call;
  }
  EXPECT_EQ(drawnOnCall[0], 1);
  EXPECT_EQ(drawnOnCall[1], 4);
  EXPECT_EQ(drawnOnCall[2], 7);
  EXPECT_EQ(drawnOnCall[3], 10);
  EXPECT_EQ(drawnOnCall[12], 36);
  EXPECT_EQ(bar.counter, 36);
  bar.progress(-1);  // erased, counting again
  EXPECT_EQ(middle(12), paper[12]);
  EXPECT_EQ(bar.counter, 0);
  EXPECT_EQ(bar.lastSegment, -1);
  // A total below the segment count counts as the segment count: one segment per call.
  for (int call = 0; call < 3; ++call) bar.progress(5);
  EXPECT_EQ(bar.lastSegment, 2);
  bar.progress(-7);  // other negative values do nothing
  EXPECT_EQ(bar.counter, 3);
  EXPECT_EQ(surface.paintDC, nullptr);
}

TEST(PluginsDir, FolderOfTheModulePath) {
  EXPECT_EQ(pluginsDirectory("ondamere.8bf"), "ondamere.8bf");  // no separator: stored whole
  EXPECT_EQ(pluginsDirectory("C:\\Plug-ins\\Veltmoor\\ondamere.8bf"), "C:\\Plug-ins\\Veltmoor\\");
  EXPECT_EQ(pluginsDirectory(""), "");
#ifndef _WIN32
  EXPECT_EQ(pluginsDirectory("/usr/lib/ondamere/ondamere.so"), "/usr/lib/ondamere/");
#endif
}

TEST(PluginsDir, ContextWithALibraryRecordsTheFolderAndRegistersItself) {
  test::TempSettings settings;
  FilterRun run;
  UiSurface surface;
  {
    UiContext ui(surface, platform::thisModule(), &run);
    EXPECT_EQ(run.dialog, &ui);
    char stored[401] = {};
    std::size_t length = 0;
    ASSERT_EQ(platform::querySetting("Software\\Veltmoor", "PluginsDir",
                                     {reinterpret_cast<std::uint8_t*>(stored), 400}, &length),
              platform::kSettingsOk);
    EXPECT_EQ(std::string(stored, length), pluginsDirectory(platform::moduleFileName(platform::thisModule())));
    EXPECT_EQ(std::string(stored, length).back(), '/');
  }
  EXPECT_EQ(run.dialog, nullptr);
  UiSurface other;
  test::TempSettings empty;
  { UiContext ui(other, platform::thisModule(), nullptr); }  // without a run nothing is written
  std::uint8_t buffer[8];
  EXPECT_NE(platform::querySetting("Software\\Veltmoor", "PluginsDir", buffer), platform::kSettingsOk);
}

}  // namespace
}  // namespace ondamere
