// SPDX-License-Identifier: MIT
// The control gallery played from its tour scripts, compared with its pictures.
//
// The goldens are regenerated with
//   ONDAMERE_UPDATE_GOLDENS=1 build/release/tests/ui/ui_tests --gtest_filter='Gallery.*'
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>

#include "gallery/gallery_dialog.h"
#include "golden.h"
#include "platform/headless_session.h"
#include "tools/temp_dir.h"

namespace ondamere::test {
namespace {

// Under a folder of this run's own, so builds testing at once do not share pictures.
std::string shotDirectory(const std::string& script) {
  static const TempDir root;
  return root.file(script);
}

// Plays gallery/NAME.script headless; its pictures go to shotDirectory(NAME).
GalleryRun play(const std::string& name, std::optional<std::uint32_t> seed = std::nullopt) {
  std::ifstream in(std::string(ONDAMERE_UI_TEST_DIR) + "/gallery/" + name + ".script");
  std::ostringstream text;
  text << in.rdbuf();
  EXPECT_FALSE(text.str().empty()) << name;
  std::filesystem::create_directories(shotDirectory(name));
  Headless headless(text.str(), shotDirectory(name));
  return runGallery(seed);
}

TEST(Gallery, TheTourMatchesItsPictures) {
  const GalleryRun run = play("tour");
  EXPECT_EQ(run.result, 2);
  // Two moves of the vertical drag, the pad, the 198-pixel drag and its double-click reset, the
  // brightness drag; the button; the link.
  EXPECT_EQ(run.commands, (std::vector<std::int32_t>{2000, 2000, 2000, 2000, 2000, 2000, 1, 1029}));
  ASSERT_GE(run.values.size(), 5u);
  EXPECT_EQ(run.values[0], 30);                  // 20 pixels above the middle
  EXPECT_EQ(run.values[1], (10 << 7) | 43);      // the pad moved by (18, -15)
  EXPECT_EQ(run.values[2], 99);                  // reset to the middle
  EXPECT_EQ(run.values[3], 0);
  EXPECT_EQ(run.values[4], (55 << 9) | 65);      // the first knob pushed 10 ahead of the second
  EXPECT_EQ(run.linkVisited, 1);
  for (const char* name : {"gallery-start", "gallery-pressed", "gallery-end"}) expectGolden(shotDirectory("tour"), name);
}

// The selectors' tour (selectors.script) with the random draws from a fixed seed. The values after
// the random button were worked out from the generator's formulas for this seed: a right click on
// Wave-II's shape draws shape 1 (and a spirality no control shows); the button then draws the
// visible Wave-I (shape 3, horizontal placement 110, intensity 12, spirality 6), the view angle
// 88 and the light (pad 38, 36; brightness 82, 6), and leaves the hidden Wave-II alone.
TEST(Gallery, TheSelectorTourMatchesItsPictures) {
  const GalleryRun run = play("selectors", 1401181143u);
  EXPECT_EQ(run.result, 2);
  // The eye and the mask box on release (the edges box was left while held), the spirality
  // toggle's right click, the shape chosen in the popup, the right click on Wave-II's shape, the
  // colour popup five times (the last closed by Escape), the random button.
  EXPECT_EQ(run.commands,
            (std::vector<std::int32_t>{2000, 2000, 2000, 300, 303, 2016, 2016, 2016, 2016, 2016, 196}));
  ASSERT_EQ(run.values.size(), 18u);
  const std::vector<std::int32_t> drawn{88, (36 << 7) | 38, 110, 12, (6 << 9) | 82};
  EXPECT_EQ(std::vector<std::int32_t>(run.values.begin(), run.values.begin() + 5), drawn);
  EXPECT_EQ(run.values[9], 2);   // Wave-I's eye open
  EXPECT_EQ(run.values[10], 0);  // Wave-II's still closed
  EXPECT_EQ(run.values[11], (3 << 24) | (90 << 16) | (30 << 8) | 200);  // transparent over the chosen colour
  EXPECT_EQ(run.values[12], 2);  // mask on
  EXPECT_EQ(run.values[13], 0);  // edges off
  EXPECT_EQ(run.values[14], 6);  // spirality: drawn over the S curve (8) of the right click
  EXPECT_EQ(run.values[15], 3);  // Wave-I's shape: drawn over the popup's choice (2)
  EXPECT_EQ(run.values[16], 1);  // Wave-II's shape from the right click
  for (const char* name : {"selectors-pressed", "selectors-shapes", "selectors-colour-picked",
                           "selectors-colour-foreground", "selectors-colour-background",
                           "selectors-colour-transparent", "selectors-random"})
    expectGolden(shotDirectory("selectors"), name);
}

TEST(Gallery, TwoClicksTooFarApartInTimeDoNotReset) {
  Headless headless("press left 165 146\nmove 205 146\nrelease left 205 146\n"
                    "click left 205 146\nwait 500\nclick left 205 146\nkey escape\n");
  const GalleryRun run = runGallery();
  EXPECT_EQ(run.commands, (std::vector<std::int32_t>{2000}));
  ASSERT_GE(run.values.size(), 3u);
  EXPECT_EQ(run.values[2], 139);
}

}  // namespace
}  // namespace ondamere::test
