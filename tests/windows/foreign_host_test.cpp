// SPDX-License-Identifier: MIT
// The module in a host that is not ours and has no display, called directly and through plug-ins
// that host it as plug-in managers do (wrapper/forwarding_plugin.cpp, loaded on the first call,
// at load, or called on a thread of their own): every run returns, a run from the menu is
// cancelled where the module is asked for its dialog, and every rendered picture is the one that
// a direct repeat renders.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "hosting/filter_host.h"
#include "hosting/plugin_module.h"

namespace ondamere::test {
namespace {

constexpr host::OSType kTestHost = 0x54455354;  // "TEST"

struct Route {
  std::string path;
  bool moduleAskedForParameters;  // else the route answers the parameters selector itself
};

std::vector<Route> routes() {
  std::vector<Route> all{{ONDAMERE_MODULE_PATH, true}};
  for (const char* style : {"first-call", "at-load", "on-thread"})
    for (bool forwarded : {true, false})
      all.push_back({std::string(ONDAMERE_WRAPPER_DIR) + "/" + style + (forwarded ? "-forwarded" : "-answered") + ".8bf",
                     forwarded});
  return all;
}

hosting::Image picture() {
  hosting::Image image;
  image.allocate(320, 240, 3);  // tall enough for bands on several threads
  for (std::size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = std::uint8_t(i * 13 + i / 97);
  return image;
}

hosting::FilterOutcome run(const hosting::PluginModule& module, const hosting::Image& source, bool fromMenu) {
  hosting::FilterJob job;
  job.source = &source;
  job.askParameters = fromMenu;
  job.hostSignature = kTestHost;
  return hosting::runFilter(module.entry(), job);
}

TEST(ForeignHost, EveryRouteReturnsFromTheMenuAndFromARepeat) {
  ASSERT_EQ(std::getenv("DISPLAY"), nullptr) << "this test runs without a display";
  const hosting::Image source = picture();
  hosting::Image expected;
  {
    // The first repeat stores "Last Used" where a fresh prefix has none; the second renders it.
    const hosting::PluginModule direct(ONDAMERE_MODULE_PATH);
    ASSERT_EQ(run(direct, source, false).result, host::kResultOk);
    const hosting::FilterOutcome repeat = run(direct, source, false);
    ASSERT_EQ(repeat.result, host::kResultOk);
    expected = repeat.image;
  }
  for (const Route& route : routes()) {
    SCOPED_TRACE(route.path);
    const hosting::PluginModule module(route.path);
    // Twice each: a second run finds the module loaded and "Last Used" stored by the first.
    for (int pass = 0; pass < 2; ++pass) {
      for (bool fromMenu : {true, false}) {
        SCOPED_TRACE(fromMenu ? "from the menu" : "repeated");
        const hosting::FilterOutcome outcome = run(module, source, fromMenu);
        if (fromMenu && route.moduleAskedForParameters) {
          EXPECT_EQ(outcome.result, host::kResultCancelled);  // no display: no dialog
          continue;
        }
        ASSERT_EQ(outcome.result, host::kResultOk);
        EXPECT_TRUE(outcome.image.pixels == expected.pixels);
      }
    }
  }
}

}  // namespace
}  // namespace ondamere::test
