// SPDX-License-Identifier: MIT
#pragma once
// The browser's front end: the root view drawn into the page's canvas, the page's mouse and
// keyboard delivered as window messages. The dialog's modal loop runs on the page's thread; while
// it waits, and every few dozen milliseconds of a render, it hands the thread back to the browser
// (emscripten's asyncify), which then draws, takes input and keeps the page responsive. A short
// render pass runs whole before input reaches it.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/portable/front_end.h"

namespace ondamere::platform {

struct Cursor;

class WebFrontEnd : public FrontEnd {
 public:
  bool waitForInput(std::optional<std::uint32_t> timeout) override;
  void pollInput() override;
  void atCheckpoint() override;
  void atPassCompleted() override;
  Size screenSize() const override;
  void showNow() override { present(); }

  // Shows what changed since the last call; the view goes away when no dialog is shown.
  void present();
  // Gives the page a turn when a while has passed since the last one (renders, long passes).
  void turnIfDue();

 private:
  bool takeEvent();  // false when none is waiting
  void updateCursor();

  std::uint64_t shownGeneration_ = ~std::uint64_t(0);
  bool shown_ = false;
  const Cursor* shownCursor_ = nullptr;
  double lastYield_ = 0;
  std::optional<double> passStart_;  // when the running pass began (a new one after input)
  std::vector<std::uint32_t> rgba_;  // the view as the page's RGBA, kept between drawings
};

}  // namespace ondamere::platform
