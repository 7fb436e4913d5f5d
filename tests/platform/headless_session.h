#pragma once
// A headless front end installed for one test, playing a script; the one before comes back after.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/portable/headless_front_end.h"

namespace ondamere::test {

class Headless {
 public:
  explicit Headless(const std::string& script = "", const std::string& shotDirectory = ::testing::TempDir(),
                    platform::HeadlessFrontEnd::Options options = {}) {
    std::string error;
    auto steps = platform::parseScript(script, &error);
    EXPECT_TRUE(steps) << error;
    options.shotDirectory = shotDirectory;
    auto frontEnd = std::make_unique<platform::HeadlessFrontEnd>(steps.value_or(std::vector<platform::ScriptStep>{}),
                                                                 std::move(options));
    frontEnd_ = frontEnd.get();
    previous_ = platform::installFrontEnd(std::move(frontEnd));
  }
  ~Headless() { platform::installFrontEnd(std::move(previous_)); }
  Headless(const Headless&) = delete;
  Headless& operator=(const Headless&) = delete;
  platform::HeadlessFrontEnd* operator->() { return frontEnd_; }

 private:
  platform::HeadlessFrontEnd* frontEnd_;
  std::unique_ptr<platform::FrontEnd> previous_;
};

}  // namespace ondamere::test
