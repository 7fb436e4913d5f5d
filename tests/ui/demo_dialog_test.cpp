// SPDX-License-Identifier: MIT
// The demo dialog driven headless by a script; its pictures are compared with small goldens.
//
// The goldens are regenerated with
//   ONDAMERE_UPDATE_GOLDENS=1 build/release/tests/ui/ui_tests --gtest_filter='DemoDialog.*'
// which writes tests/ui/golden/*.png: look at every picture before committing them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "demo_dialog.h"
#include "platform/headless_session.h"
#include "golden.h"
#include "tools/temp_dir.h"

namespace ondamere::test {
namespace {

TEST(DemoDialog, ScriptedRunMatchesItsPictures) {
  const TempDir shots;
  const std::string dir = shots.path().string();
  Headless headless(
      "shot demo-start\n"
      "move 30 30\n"            // over the OK disc: its status text
      "press left 30 30\n"      // the pressed look
      "shot demo-pressed\n"
      "release left 30 30\n"    // posts command 1: the progress bar fills
      "shot demo-progress\n"
      "wait 60\n"               // the timer erases the bar
      "move 74 28\n"
      "click left 74 28\n"      // the check box turns on
      "press left 145 30\n"     // the swatch opens its panel below itself
      "shot demo-popup\n"
      "release left 145 30\n"
      "move 100 97\n"
      "click left 100 97\n"     // inside the panel: the third colour
      "shot demo-chosen\n"
      "key enter\n",
      dir);
  const DemoRun run = runDemoDialog();
  EXPECT_EQ(run.result, 1);
  EXPECT_EQ(run.checkValue, 2);
  EXPECT_EQ(run.commands, (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(run.swatchChoice, 2);
  for (const char* name : {"demo-start", "demo-pressed", "demo-progress", "demo-popup", "demo-chosen"})
    expectGolden(dir, name);
}

TEST(DemoDialog, APressBesideAnOpenPopupCancelsIt) {
  Headless headless("click left 145 30\npress left 30 140\nrelease left 30 140\nkey escape\n");
  const DemoRun run = runDemoDialog();
  EXPECT_TRUE(run.popupWasOpen);
  EXPECT_EQ(run.swatchChoice, -1);
  EXPECT_EQ(run.commands, (std::vector<std::int32_t>{3}));  // the swatch still reports, with nothing chosen
  EXPECT_EQ(run.result, 2);
}

TEST(DemoDialog, RightButtonAndEscapeCloseThePopupWithoutAChoice) {
  Headless headless("click left 145 30\npress right 100 75\nclick left 145 30\nkey escape\nkey escape\n");
  const DemoRun run = runDemoDialog();
  EXPECT_EQ(run.swatchChoice, -1);
  EXPECT_EQ(run.commands, (std::vector<std::int32_t>{3, 3}));
  EXPECT_EQ(run.result, 2);
}

}  // namespace
}  // namespace ondamere::test
