// The control gallery played from its tour script, compared with its pictures.
//
// The goldens are regenerated with
//   ONDAMERE_UPDATE_GOLDENS=1 build/release/tests/ui/ui_tests --gtest_filter='Gallery.*'
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "gallery/gallery_dialog.h"
#include "golden.h"
#include "platform/headless_session.h"

namespace ondamere::test {
namespace {

std::string tourScript() {
  std::ifstream in(std::string(ONDAMERE_UI_TEST_DIR) + "/gallery/tour.script");
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(Gallery, TheTourMatchesItsPictures) {
  const std::string dir = ::testing::TempDir() + "/gallery-shots";
  std::filesystem::create_directories(dir);
  const std::string script = tourScript();
  ASSERT_FALSE(script.empty());
  Headless headless(script, dir);
  const GalleryRun run = runGallery();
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
  for (const char* name : {"gallery-start", "gallery-pressed", "gallery-end"}) expectGolden(dir, name);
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
