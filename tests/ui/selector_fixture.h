// SPDX-License-Identifier: MIT
#pragma once
// A window of the main dialog's size with a UI context on the paper, for driving selectors by
// routed mouse messages. A popup that a control opens runs its loop on the headless script given
// to start(); a press beside it closes it, as the main dialog does.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/filter_record.h"
#include "platform/dialog_template.h"
#include "platform/graphics.h"
#include "platform/headless_session.h"
#include "platform/module.h"
#include "engine/filter_run.h"
#include "ui/control.h"
#include "ui/popup_panel.h"
#include "ui/ui_context.h"

namespace ondamere::test {

class SelectorWindow : public ::testing::Test {
 protected:
  static std::intptr_t proc(platform::Window*, std::uint32_t message, platform::WParam, platform::LParam lParam) {
    if (message == platform::msg::setCursor) closePopupOnPressBeside(lParam);
    return 0;
  }

  // Installs the script, makes the window and the context; controls are made after this.
  void start(const std::string& script = "") {
    headless = std::make_unique<Headless>(script);
    platform::DialogTemplate t;
    t.style = platform::style::popup;
    window = platform::createDialog(nullptr, t, nullptr, proc, 0);
    platform::setWindowPos(window, 0, 0, 776, 546, platform::position::noMove);
    ui = std::make_unique<UiContext>(surface, platform::thisModule(), nullptr);
    ui->setUp(window, 117, 120, nullptr);
    surface.run = &run;  // the host's colours and the channel count, without a settings store
    run.host = &record;
    run.channelCount = 4;
    canvas = platform::windowCanvas(window);
  }
  void TearDown() override {
    if (!window) return;
    platform::releaseCanvas(window, canvas);
    ui.reset();
    platform::destroyWindow(window);
    headless.reset();
  }

  // Routes one mouse message at (x, y); true when a control consumed it.
  bool route(std::uint32_t message, std::int32_t x, std::int32_t y) {
    return ui->routeMouse(window, message, message == platform::msg::mouseMove ? 0 : 1, platform::pointToLParam(x, y));
  }
  // The command messages posted since the last call, in order.
  std::vector<std::int32_t> commands() {
    std::vector<std::int32_t> posted;
    platform::Message m;
    while (platform::peekMessage(m, window, kCommandMessage, kCommandMessage, platform::Peek::Remove))
      posted.push_back(std::int32_t(m.wParam));
    return posted;
  }
  platform::Color at(std::int32_t x, std::int32_t y) { return platform::getPixel(canvas, x, y); }

  std::unique_ptr<Headless> headless;
  UiSurface surface;
  FilterRun run;
  host::FilterRecord record{};
  platform::Window* window = nullptr;
  std::unique_ptr<UiContext> ui;
  platform::Canvas* canvas = nullptr;
};

// A strip selector's label position word: dx + 0x8000 high, dy + 0x8000 low.
constexpr std::uint32_t labelAt(std::int32_t dx, std::int32_t dy) {
  return (std::uint32_t(dx + 0x8000) << 16) | std::uint32_t(dy + 0x8000);
}

}  // namespace ondamere::test
