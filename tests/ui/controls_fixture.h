// SPDX-License-Identifier: MIT
#pragma once
// A shown 300 x 264 window with a UI context on the paper and a status line at (8, 246, 292, 260),
// for testing controls: mouse messages are routed as the dialog routes them, and the command
// messages the controls post are taken from the queue.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/dialog_template.h"
#include "platform/graphics.h"
#include "platform/headless_session.h"
#include "platform/module.h"
#include "platform/window.h"
#include "ui/control.h"
#include "ui/ui_context.h"

namespace ondamere::test {

class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::DialogTemplate t;
    t.style = platform::style::popup;
    window = platform::createDialog(nullptr, t, nullptr, quietProc, 0);
    platform::setWindowPos(window, 0, 0, 300, 264, platform::position::noMove);
    ui = std::make_unique<UiContext>(surface, platform::thisModule(), nullptr);
    const platform::Rect status{8, 246, 292, 260};
    ui->setUp(window, 117, 120, &status);
    canvas = platform::windowCanvas(window);
  }
  void TearDown() override {
    platform::releaseCanvas(window, canvas);
    ui.reset();
    platform::destroyWindow(window);
  }

  // Routes one mouse message at (x, y); true when a control consumed it.
  bool route(std::uint32_t message, std::int32_t x, std::int32_t y, platform::WParam keys = 0) {
    return ui->routeMouse(window, message, keys, platform::pointToLParam(x, y));
  }
  bool move(std::int32_t x, std::int32_t y, platform::WParam keys = 0) {
    return route(platform::msg::mouseMove, x, y, keys);
  }
  // The command numbers posted since the last call.
  std::vector<std::int32_t> commands() {
    std::vector<std::int32_t> numbers;
    platform::Message m;
    while (platform::peekMessage(m, window, kCommandMessage, kCommandMessage, platform::Peek::Remove))
      numbers.push_back(std::int32_t(m.wParam));
    return numbers;
  }
  void paintCycle() {
    ui->beginPaint();
    ui->paintAll();
    ui->endPaint();
  }
  platform::Color at(std::int32_t x, std::int32_t y) { return platform::getPixel(canvas, x, y); }

  Headless headless;
  UiSurface surface;
  platform::Window* window = nullptr;
  std::unique_ptr<UiContext> ui;
  platform::Canvas* canvas = nullptr;

 private:
  static std::intptr_t quietProc(platform::Window*, std::uint32_t, platform::WParam, platform::LParam) { return 0; }
};

}  // namespace ondamere::test
