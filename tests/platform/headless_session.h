// SPDX-License-Identifier: MIT
#pragma once
// A headless front end installed for one test, playing a script; the one before comes back after.
// It can be told to refuse dialogs or memory canvases, as a system short of resources does.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/portable/headless_front_end.h"

namespace ondamere::test {

class RefusingFrontEnd : public platform::HeadlessFrontEnd {
 public:
  using HeadlessFrontEnd::HeadlessFrontEnd;
  bool showsDialog(std::string_view templateName) override { return !(refusesDialog && refusesDialog(templateName)); }
  bool makesMemoryCanvas() override { return !refusesMemoryCanvases; }

  std::function<bool(std::string_view templateName)> refusesDialog;
  bool refusesMemoryCanvases = false;
};

class Headless {
 public:
  explicit Headless(const std::string& script = "", const std::string& shotDirectory = ::testing::TempDir(),
                    platform::HeadlessFrontEnd::Options options = {}) {
    std::string error;
    auto steps = platform::parseScript(script, &error);
    EXPECT_TRUE(steps) << error;
    options.shotDirectory = shotDirectory;
    auto frontEnd = std::make_unique<RefusingFrontEnd>(steps.value_or(std::vector<platform::ScriptStep>{}),
                                                         std::move(options));
    frontEnd_ = frontEnd.get();
    previous_ = platform::installFrontEnd(std::move(frontEnd));
  }
  ~Headless() { platform::installFrontEnd(std::move(previous_)); }
  Headless(const Headless&) = delete;
  Headless& operator=(const Headless&) = delete;
  RefusingFrontEnd* operator->() { return frontEnd_; }

 private:
  RefusingFrontEnd* frontEnd_;
  std::unique_ptr<platform::FrontEnd> previous_;
};

}  // namespace ondamere::test
