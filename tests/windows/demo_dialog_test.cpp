// SPDX-License-Identifier: MIT
// The demo dialog of tests/ui in real windows under Wine, driven by the script player with the
// script of its Linux test: the same outcome, and pictures equal to the Linux goldens.
#include <windows.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "pictures/image_io.h"
#include "windows/linux_pictures.h"
#include "platform/win32/player/script_player.h"
#include "ui/demo_dialog.h"

namespace ondamere::test {
namespace {

using platform::ScriptPicture;

// Keeps a picture for a person to look at.
void writeShot(const std::string& path, const ScriptPicture& picture) {
  cli::Image image;
  image.allocate(picture.width, picture.height, 4);
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
    const std::uint32_t p = picture.pixels[i];
    for (int c = 0; c < 4; ++c) image.pixels[4 * i + c] = std::uint8_t(p >> (c == 3 ? 24 : 16 - 8 * c));
  }
  cli::writePicture(path, image, {});
}

TEST(DemoDialogUnderWine, ScriptedRunMatchesTheLinuxPictures) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display: tests/windows/run.sh provides one";
  std::map<std::string, ScriptPicture> shots;
  platform::ScriptPlayer::Options options;
  options.savePicture = [&](const std::string& name, const ScriptPicture& picture) {
    shots[name] = picture;
    if (const char* folder = std::getenv("ONDAMERE_SHOT_DIR"))
      writeShot(std::string(folder) + "/" + name + ".png", picture);
    return true;
  };
  auto steps = platform::parseScript(
      "shot demo-start\n"
      "move 30 30\n"
      "press left 30 30\n"
      "shot demo-pressed\n"
      "release left 30 30\n"
      "shot demo-progress\n"
      "wait 60\n"
      "move 74 28\n"
      "click left 74 28\n"
      "press left 145 30\n"
      "shot demo-popup\n"
      "release left 145 30\n"
      "move 100 97\n"
      "click left 100 97\n"
      "shot demo-chosen\n"
      "key enter\n");
  ASSERT_TRUE(steps);
  DemoRun run;
  {
    platform::ScriptPlayer player(platform::scriptSeam(), *steps, options);
    run = runDemoDialog();
    EXPECT_TRUE(player.finished());
    EXPECT_TRUE(player.problems().empty());
  }
  EXPECT_EQ(run.result, 1);
  EXPECT_EQ(run.checkValue, 2);
  EXPECT_EQ(run.commands, (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(run.swatchChoice, 2);
  for (const char* name : {"demo-start", "demo-pressed", "demo-progress", "demo-popup", "demo-chosen"}) {
    ASSERT_TRUE(shots.count(name)) << name;
    const cli::Image golden = cli::readPicture(std::string(ONDAMERE_UI_GOLDEN_DIR) + "/" + name + ".png");
    const ScriptPicture& shot = shots[name];
    const PictureComparison comparison = compareWithLinux(shot, golden);
    EXPECT_EQ(comparison.differing, 0) << name << ": " << shot.width << " x " << shot.height << " against "
                                       << golden.width << " x " << golden.height;
    std::printf("%s: %d differing pixels, %d drawn by the system not compared\n", name, comparison.differing,
                comparison.systemDrawing);
  }
}

}  // namespace
}  // namespace ondamere::test
