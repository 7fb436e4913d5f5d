// SPDX-License-Identifier: MIT
#include "demo_dialog.h"

#include <memory>

#include "platform/dialog_template.h"
#include "platform/graphics.h"
#include "platform/module.h"
#include "ui/control.h"
#include "ui/dialog_geometry.h"
#include "ui/popup_panel.h"
#include "ui/progress_indicator.h"
#include "ui/skin_bitmap.h"
#include "ui/skin_drawing.h"
#include "test_dialog.h"
#include "ui/ui_context.h"

namespace ondamere::test {
namespace {
using platform::Canvas;
using platform::LParam;
using platform::WParam;
using platform::Window;

// A skin image that posts its command when released after a press inside it.
class DemoButton : public Control {
 public:
  DemoButton(UiSurface& s, std::int32_t x, std::int32_t y, std::uint32_t imageId, std::int32_t number, const char* text)
      : Control(s, text), image_(s.instance, s.paintDC, imageId), x_(x), y_(y) {
    command = number;
    rect_ = {x, y, x + image_.width + 1, y + image_.height + 1};
  }
  std::int32_t handleMouse(Window*, std::uint32_t message, WParam, LParam lParam) override {
    const bool in = inside(rect_.left, rect_.top, rect_.right, rect_.bottom, lParam);
    if (message == platform::msg::mouseMove) {
      if (!in && pressed_) look(false);
      showStatus(*this, in);
    } else if (message == platform::msg::leftButtonDown && in) {
      look(true);
    } else if (message == platform::msg::leftButtonUp && pressed_) {
      look(false);
      postCommand(*this, command);
      return 1;
    }
    return 0;
  }
  void paint(Canvas* dc) override {
    if (visible) drawTransparent(image_, dc, x_, y_);
    else tile(*surface->background, dc, rect_.left, rect_.top, rect_.right, rect_.bottom);
  }

 private:
  void look(bool pressed) {
    pressed_ = pressed;
    tile(*surface->background, surface->composeDC, rect_.left, rect_.top, rect_.right, rect_.bottom);
    drawTransparent(image_, surface->composeDC, x_, y_, pressed ? 1 : 0, pressed ? 1 : 0);
    present(surface->paintDC, surface->composeDC, rect_);
  }
  SkinBitmap image_;
  std::int32_t x_, y_;
  platform::Rect rect_;
  bool pressed_ = false;
};

// A check box from the strip of four 13 x 13 frames: 0 off, 1 off pressed, 2 on, 3 on pressed.
class DemoCheck : public Control {
 public:
  DemoCheck(UiSurface& s, std::int32_t x, std::int32_t y, std::int32_t* value)
      : Control(s, "A check box"), strip_(s.instance, s.paintDC, 128), x_(x), y_(y), value_(value) {
    command = 2;
  }
  std::int32_t handleMouse(Window*, std::uint32_t message, WParam, LParam lParam) override {
    const bool in = inside(x_, y_, x_ + 12, y_ + 12, lParam);
    if (!in) {
      if (message == platform::msg::mouseMove) showStatus(*this, false);
      if (*value_ % 2) step(*value_ - 1);
      return 0;
    }
    if (message == platform::msg::mouseMove) showStatus(*this, true);
    if (message == platform::msg::leftButtonDown) {
      step(*value_ + 1);
      return 1;
    }
    if (message == platform::msg::leftButtonUp && *value_ % 2) {
      step((*value_ + 1) % 4);
      postCommand(*this, command);
      return 1;
    }
    return 0;
  }
  void paint(Canvas* dc) override {
    copyColumns(strip_, dc, *value_ * 13, *value_ * 13 + 13, x_, y_);
    drawText(dc, x_ + 18, y_, "Check");
  }

 private:
  void step(std::int32_t v) {
    *value_ = v;
    paint(surface->paintDC);
  }
  SkinBitmap strip_;
  std::int32_t x_, y_;
  std::int32_t* value_;
};

// A swatch that opens a popup panel of three colours below itself.
class DemoSwatch : public Control, public PopupContents {
 public:
  DemoSwatch(UiSurface& s, platform::Rect r, std::int32_t* choice, bool* wasOpen)
      : Control(s, "Pick a colour"), rect_(r), choice_(choice), wasOpen_(wasOpen) {
    command = 3;
  }
  std::int32_t handleMouse(Window*, std::uint32_t message, WParam, LParam lParam) override {
    const bool in = inside(rect_.left, rect_.top, rect_.right, rect_.bottom, lParam);
    if (message == platform::msg::mouseMove) {
      showStatus(*this, in);
      return in ? 1 : 0;
    }
    if (message != platform::msg::leftButtonDown || !in) return 0;
    *wasOpen_ = true;
    const std::int32_t r = runPopupPanel(*this, rect_, {90, 74}, *this, -1);
    *choice_ = r;
    if (r >= 0 && r < 3) colour_ = kColours[r];
    postCommand(*this, command);
    repaintControl(*this);
    return 1;
  }
  void paint(Canvas* dc) override { swatch(dc, rect_, colour_); }
  void paintPanel(Canvas* dc) override {
    const char* names[] = {"Paper", "Ocean", "Ember"};
    for (int k = 0; k < 3; ++k) {
      drawText(dc, 6, 6 + 22 * k, names[k]);
      swatch(dc, {62, 6 + 22 * k, 78, 22 + 22 * k}, kColours[k]);
    }
  }
  std::int32_t resultOfRelease(LParam lParam) override {
    const std::int32_t row = (mousePosition(lParam).y - 4) / 22;
    return row < 3 ? row : -1;
  }

 private:
  static constexpr platform::Color kColours[3] = {platform::rgb(227, 217, 203), platform::rgb(40, 110, 170),
                                                  platform::rgb(214, 100, 18)};
  static void swatch(Canvas* dc, platform::Rect r, platform::Color c) {
    for (std::int32_t y = r.top; y < r.bottom; ++y)
      for (std::int32_t x = r.left; x < r.right; ++x) platform::setPixel(dc, x, y, c);
    outlineFrame(dc, r.left, r.top, r.right, r.bottom);
  }
  platform::Rect rect_;
  platform::Color colour_ = kColours[1];
  std::int32_t* choice_;
  bool* wasOpen_;
};

// An etched frame around a bevel track; it only describes itself.
class DemoFrame : public Control {
 public:
  DemoFrame(UiSurface& s, platform::Rect r) : Control(s, "An etched frame"), r_(r) {}
  std::int32_t handleMouse(Window*, std::uint32_t message, WParam, LParam lParam) override {
    if (message == platform::msg::mouseMove) showStatus(*this, inside(r_.left, r_.top, r_.right, r_.bottom, lParam));
    return 0;
  }
  void paint(Canvas* dc) override {
    etchedLine(dc, r_.left, r_.top, r_.left, r_.bottom);
    etchedLine(dc, r_.left + 1, r_.top, r_.right, r_.top);
    etchedLine(dc, r_.right, r_.top, r_.right, r_.bottom + 2);
    etchedLine(dc, r_.left, r_.bottom, r_.right + 1, r_.bottom);
    bevelLine(dc, r_.left + 10, r_.top + 24, r_.right - 10, r_.top + 24);
    drawText(dc, r_.left + 8, r_.top + 4, "Frame");
  }

 private:
  platform::Rect r_;
};

struct Demo {
  UiSurface surface;
  std::unique_ptr<UiContext> ui;
  std::unique_ptr<ProgressIndicator> progress;
  DemoRun run;
};

void createControls(UiSurface& s, Demo& d) {
  new DemoButton(s, 16, 16, 202, 1, "Run a pretend render");
  new DemoCheck(s, 70, 24, &d.run.checkValue);
  new DemoSwatch(s, rectFromSize(140, 24, 16, 16), &d.run.swatchChoice, &d.run.popupWasOpen);
  new DemoFrame(s, rectFromSize(16, 70, 200, 50));
  d.progress = std::make_unique<ProgressIndicator>(s, rectFromSize(110, 4, 120, 0), 131);
}

std::intptr_t handleDemo(Demo& d, Window* window, std::uint32_t message, WParam wParam, LParam lParam) {
  switch (message) {
    case platform::msg::setCursor:
      closePopupOnPressBeside(lParam);
      return 0;
    case kCommandMessage:
      d.run.commands.push_back(std::int32_t(wParam));
      if (wParam == 1) {  // a pretend render of 37 progress steps
        d.progress->progress(-1);
        for (int i = 0; i < 36; ++i) d.progress->progress(37);
        platform::setTimer(window, 1000, 50);
      }
      return 0;
    case platform::msg::timer:
      d.progress->progress(-1);
      platform::killTimer(window, 1000);
      return 0;
    default:
      return 0;
  }
}

}  // namespace

DemoRun runDemoDialog() {
  Demo d;
  d.ui = std::make_unique<UiContext>(d.surface, platform::thisModule(), nullptr);
  TestDialog dialog("Demo", kDemoWidth, kDemoHeight, {8, 140, 230, 154});
  dialog.createControls = [&d](UiSurface& s) { createControls(s, d); };
  dialog.handle = [&d](Window* window, std::uint32_t message, WParam wParam, LParam lParam) {
    return handleDemo(d, window, message, wParam, lParam);
  };
  dialog.closing = [&d] { d.progress.reset(); };
  d.run.result = runTestDialog(*d.ui, dialog);
  d.ui.reset();
  return d.run;
}

}  // namespace ondamere::test
