// SPDX-License-Identifier: MIT
// The preview fixture driven headless: its pictures against goldens, and a drag whose pass is
// interrupted at a checkpoint.
//
// The goldens are regenerated with
//   ONDAMERE_UPDATE_GOLDENS=1 build/release/tests/engine/engine_tests --gtest_filter='PreviewFixture.*'
// which writes tests/engine/golden/*.png: look at every picture before committing them.
#include <gtest/gtest.h>

#include <string>

#include "fixture/preview_fixture.h"
#include "model_driver.h"
#include "platform/headless_session.h"
#include "platform/portable/bitmap_file.h"
#include "tools/temp_dir.h"
#include "ui/golden.h"

namespace ondamere::test {
namespace {

// The host image is transferred behind its notice, then shown. The knobs: Wave-I Frequency at 40
// on (540, 154), Wave-I Sweep at 20 on (540, 198).
TEST(PreviewFixture, TheFirstPaintTwoDragsAndAShapeMatchTheirPictures) {
  const TempDir shots;  // of this run alone: builds may run their tests at once
  const std::string dir = shots.path().string();
  Headless headless(
      "checkpoint 1\n"  // inside the first pass, which the first paint runs
      "shot fixture-transfer\n"
      "shot fixture-start\n"
      "press left 580 154\n"
      "move 600 154\n"  // frequency 60: the preview and the first diagram change
      "release left 600 154\n"
      "shot fixture-frequency\n"
      "press left 560 198\n"
      "move 590 198\n"  // sweep 50
      "release left 590 198\n"
      "move 590 280\n"  // over the first diagram: its status text
      "shot fixture-sweep\n"
      "press left 595 95\n"  // the first waveshape selector opens its grid of shape icons
      "release left 595 95\n"
      "shot fixture-shape-grid\n"
      "click left 502 54\n"  // the four-lobed shape
      "shot fixture-shape\n"
      "key escape\n",
      dir);
  const FixtureRun run = runPreviewFixture(ONDAMERE_SAMPLE_PHOTOGRAPH);
  EXPECT_EQ(run.result, 2);
  EXPECT_EQ(run.passes, 3);
  EXPECT_EQ(run.rendered[wave1Frequency], 60);
  EXPECT_EQ(run.rendered[wave1Sweep], 50);
  EXPECT_EQ(run.rendered[wave1Shape], 2);
  EXPECT_TRUE(headless->problems().empty());
  for (const char* name : {"fixture-transfer", "fixture-start", "fixture-frequency", "fixture-sweep", "fixture-shape-grid",
                           "fixture-shape"}) expectGolden(dir, name);
}

// A drag goes one step further, and at the pass's second checkpoint back to the setting rendered
// last: the pass starts over and renders it again, so the picture is whole, the same as before.
TEST(PreviewFixture, ADragBackDuringAPassShowsAWholePicture) {
  const TempDir shots;
  const std::string dir = shots.path().string();
  Headless headless(
      "press left 580 154\n"
      "move 585 154\n"
      "shot drag-first\n"
      "move 590 154\n"
      "checkpoint 2\n"
      "move 585 154\n"
      "release left 585 154\n"
      "shot drag-back\n"
      "key escape\n",
      dir);
  const FixtureRun run = runPreviewFixture(ONDAMERE_SAMPLE_PHOTOGRAPH);
  EXPECT_TRUE(headless->problems().empty());
  EXPECT_EQ(run.rendered[wave1Frequency], 45);
  const auto first = platform::readPng(dir + "/drag-first.png");
  const auto back = platform::readPng(dir + "/drag-back.png");
  ASSERT_TRUE(first && back);
  EXPECT_TRUE(first->pixels == back->pixels) << "the picture after the interrupted pass differs";
}

}  // namespace
}  // namespace ondamere::test
