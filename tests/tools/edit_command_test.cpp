// SPDX-License-Identifier: MIT
// `ondamere edit` end to end, headless from scripts: OK writes what `apply` writes with the
// setting the dialog ended on and keeps it as "Last Used"; every way of cancelling writes nothing.
#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>

#include "platform/portable/bitmap_file.h"

#include "tools/edit_fixture.h"
#include "tools/process_control.h"
#include "ui/golden.h"

namespace ondamere::test {
namespace {

using Edit = EditRun;

TEST_F(Edit, OkWritesWhatApplyWritesAndKeepsTheSettingAsLastUsed) {
  ASSERT_EQ(edit("key enter\n", sample(), {"--preset", "Pond"}), 0) << errors();
  const auto kept = lastUsed();
  ASSERT_TRUE(kept);
  // The kept setting need not be Pond's bytes (a transparent colour on a picture without alpha is
  // shown as the picked colour), but apply with it writes the same picture and keeps it unchanged.
  ASSERT_EQ(run({"apply", sample(), dir.file("apply.png")}), 0) << errors();
  EXPECT_EQ(slurp(dir.file("edit.png")), slurp(dir.file("apply.png")));
  EXPECT_EQ(lastUsed(), kept);
  ASSERT_EQ(run({"apply", "--preset", "Pond", sample(), dir.file("pond.png")}), 0) << errors();
  EXPECT_EQ(slurp(dir.file("edit.png")), slurp(dir.file("pond.png")));
}

// A drag of the Wave-I intensity knob (30 at x 570), undone, redone and dragged again, then OK:
// the picture is apply's with the setting the dialog ended on, which is now "Last Used".
TEST_F(Edit, OkAfterEditingWritesWhatApplyWritesWithTheNewSetting) {
  const std::string steps =
      "press left 570 132\nmove 590 132\nmove 610 132\nrelease left 610 132\n"
      "key ctrl+z\nkey ctrl+y\nclick left 640 420\n"  // undo, redo by key; undo by the arrow
      "press left 590 132\nmove 575 132\nrelease left 575 132\nkey enter\n";
  const std::string picture = smallPicture();
  ASSERT_EQ(edit(steps, picture, {"--preset", "Pond"}), 0) << errors();
  const auto kept = lastUsed();
  ASSERT_TRUE(kept);
  EXPECT_EQ(lastUsedParameter("wave1Intensity"), 35);
  ASSERT_EQ(run({"apply", picture, dir.file("apply.png")}), 0) << errors();
  EXPECT_EQ(slurp(dir.file("edit.png")), slurp(dir.file("apply.png")));
}

// Clicks at the third checkpoint of the pass that a drag of the Wave-I intensity (30 to 60)
// started: each takes effect.
TEST_F(Edit, ClicksWhileAPreviewRendersTakeEffect) {
  const std::string drag = "press left 570 132\nmove 600 132\ncheckpoint 3\n";
  const std::string picture = smallPicture();
  ASSERT_EQ(run({"apply", "--preset", "Ondamere", picture, dir.file("ondamere.png")}), 0);
  ASSERT_EQ(run({"apply", "--preset", "Pond", picture, dir.file("pond.png")}), 0);
  ASSERT_EQ(run({"apply", "--preset", "Ondamere", "--set", "wave1Intensity=60", picture, dir.file("60.png")}), 0);
  struct Case {
    const char* name;
    std::string steps;
    int status;
    std::string expected;  // the picture OK writes, or none
  } cases[] = {
      {"OK", drag + "click left 626 518\n", 0, "60.png"},
      {"Cancel", drag + "click left 680 518\n", 10, ""},
      {"undo", drag + "click left 640 420\nrelease left 600 132\nwait 60\nkey enter\n", 0, "ondamere.png"},
      {"a preset", drag + "click left 650 477\nclick left 620 388\nwait 60\nkey enter\n", 0, "pond.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(dir.file("edit.png"));
    ASSERT_EQ(edit(c.steps, picture, {"--preset", "Ondamere"}), c.status) << errors();
    EXPECT_EQ(transcript().find("checkpoint-missed"), std::string::npos) << transcript();
    if (c.expected.empty())
      EXPECT_FALSE(std::filesystem::exists(dir.file("edit.png")));
    else
      EXPECT_TRUE(slurp(dir.file("edit.png")) == slurp(dir.file(c.expected)));
  }
}

// With the real clock a drag of the Wave-I intensity (30 to 60) plays at the pace of its waits
// while the previews render on three threads; the transcript says when each step played and each
// preview finished, and OK writes what apply writes with the setting reached.
TEST_F(Edit, TheRealClockPlaysADragAtItsPaceAndNotesTheFinishedPreviews) {
  std::string steps = "press left 570 132\n";
  for (int x = 575; x <= 600; x += 5) steps += "move " + std::to_string(x) + " 132\nwait 16\n";
  steps += "release left 600 132\nwait 100\nkey enter\n";
  ASSERT_EQ(edit(steps, sample(), {"--preset", "Pond", "--clock", "real", "--threads", "3"}), 0) << errors();
  std::istringstream lines(transcript());
  std::vector<int> stepTimes, previewTimes;
  for (std::string word; lines >> word;) {
    int line = 0, ms = 0;
    if (word == "step" && lines >> line >> ms) stepTimes.push_back(ms);
    else if (word == "preview" && lines >> ms) previewTimes.push_back(ms);
  }
  ASSERT_EQ(stepTimes.size(), 16u) << transcript();
  EXPECT_TRUE(std::is_sorted(stepTimes.begin(), stepTimes.end()));
  EXPECT_GE(stepTimes.back() - stepTimes.front(), 6 * 16 + 100);
  // When the previews finish depends on the machine's load: only that they are noted.
  ASSERT_GE(previewTimes.size(), 2u) << "the first preview and the drag's last";
  EXPECT_EQ(lastUsedParameter("wave1Intensity"), 60);
  ASSERT_EQ(run({"apply", "--threads", "3", sample(), dir.file("apply.png")}), 0) << errors();
  EXPECT_TRUE(slurp(dir.file("edit.png")) == slurp(dir.file("apply.png")));
}

// A shot is the tester's camera, not input: with the real clock it takes none of the script's
// time, so that the steps behind it keep their pace, and a shot inside a pass shows the last
// finished preview and lets the pass run on.
TEST_F(Edit, WithTheRealClockAShotIsNotInput) {
  std::string shots;
  for (int i = 0; i < 30; ++i) shots += "shot s" + std::to_string(i) + "\n";
  ASSERT_EQ(edit("wait 300\n" + shots + "wait 20\nkey escape\n", sample(), {"--preset", "Pond", "--clock", "real"}), 10);
  std::istringstream lines(transcript());
  std::map<int, int> stepTime;
  for (std::string word; lines >> word;) {
    int line = 0, ms = 0;
    if (word == "step" && lines >> line >> ms) stepTime[line] = ms;
  }
  ASSERT_TRUE(stepTime.count(2) && stepTime.count(33)) << transcript();
  // The 20 ms wait, with slack for a loaded machine: the 30 pictures take longer than that to write.
  EXPECT_LT(stepTime[33] - stepTime[2], 20 + 200) << transcript();

  ASSERT_EQ(edit("wait 300\nshot before\npress left 570 132\nmove 600 132\ncheckpoint 2\nshot during\nwait 3000\n"
                 "shot after\nkey escape\n",
                 sample(), {"--preset", "Pond", "--clock", "real"}),
            10);
  const auto before = platform::readPng(dir.file("shots/before.png")), during = platform::readPng(dir.file("shots/during.png")),
             after = platform::readPng(dir.file("shots/after.png"));
  ASSERT_TRUE(before && during && after) << transcript();
  auto preview = [](const platform::Image& view) {
    std::vector<platform::Color> area;
    for (int y = 22; y < 522; ++y)
      for (int x = 26; x < 526; ++x) area.push_back(view.at(x, y));
    return area;
  };
  EXPECT_TRUE(preview(*during) == preview(*before)) << "not the last finished preview";
  EXPECT_FALSE(preview(*after) == preview(*before)) << "the pass did not finish";
}

TEST_F(Edit, EveryWayOfCancellingWritesNothingAndKeepsLastUsed) {
  ASSERT_EQ(run({"apply", "--preset", "Whirlpool", sample(), dir.file("first.png")}), 0);
  const auto before = lastUsed();
  for (const char* ending : {"key escape\n", "close\n", "", "wait 100\n", "click left 680 518\n"}) {
    SCOPED_TRACE(ending);
    EXPECT_EQ(edit(std::string("press left 570 132\nmove 620 132\nrelease left 620 132\n") + ending, sample(),
                   {"--preset", "Pond"}),
              10);
    EXPECT_EQ(errors(), "ondamere: cancelled; nothing written\n");  // the user's own Cancel, in the user's words
    EXPECT_FALSE(std::filesystem::exists(dir.file("edit.png")));
    EXPECT_EQ(lastUsed(), before);
  }
}

// Without OUT, OK writes beside IN under the first free name NAME-ondamere[-N].EXT (what apply
// writes) and says where; a name taken by a file, a folder or a dangling link is passed over.
TEST_F(Edit, WithoutAnOutputTheResultGoesBesideTheInputUnderAFreeName) {
  const std::string in = dir.file("photo.jpg");
  std::filesystem::copy_file(sample(), in);
  ASSERT_EQ(run({"apply", "--preset", "Pond", in, dir.file("apply.jpg")}), 0) << errors();
  std::filesystem::create_directory(dir.file("photo-ondamere-3.jpg"));
  std::filesystem::create_symlink(dir.file("nowhere"), dir.file("photo-ondamere-4.jpg"));
  for (const char* expected : {"photo-ondamere.jpg", "photo-ondamere-2.jpg", "photo-ondamere-5.jpg"}) {
    SCOPED_TRACE(expected);
    ASSERT_EQ(run({"edit", "--script", script("key enter\n"), "--preset", "Pond", in}), 0) << errors();
    EXPECT_EQ(slurp(dir.file("out.txt")), "Wrote " + dir.file(expected) + "\n");
    EXPECT_TRUE(slurp(dir.file(expected)) == slurp(dir.file("apply.jpg")));
  }
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("photo-ondamere-3.jpg")));
  // Cancelled, nothing is written; from standard input there is nothing to be beside.
  EXPECT_EQ(run({"edit", "--script", script("key escape\n"), in}), 10);
  EXPECT_FALSE(std::filesystem::exists(dir.file("photo-ondamere-6.jpg")));
  EXPECT_EQ(run({"edit", "--script", script("key enter\n"), "-"}), 2);
}

// Below 1000 x 740 the dialog warns as it opens, then shows whole (the golden of tests/ui/golden/).
TEST_F(Edit, ASmallScreenIsWarnedAboutAndTheDialogStillOpens) {
  ASSERT_EQ(edit("wait 60\nshot dialog-small-screen\nkey enter\n", smallPicture(), {"--preset", "Pond", "--screen", "800x600"}),
            0)
      << errors();
  EXPECT_NE(transcript().find("message-box warning \"Warning!\" \"You are using 800 x 600 screen resolution.\n It is "
                              "not enough for this filter.\""),
            std::string::npos)
      << transcript();
  expectGolden(dir.file("shots"), "dialog-small-screen");

  ASSERT_EQ(edit("key enter\n", sample(), {"--screen", "1024x768"}), 0);
  EXPECT_EQ(transcript().find("Warning!"), std::string::npos);
}

TEST_F(Edit, OptionsThatNeedAScriptOrAValidScreenAreRefused) {
  EXPECT_EQ(run({"edit", "--shots", dir.file("s"), sample(), dir.file("out.png")}), 2);
  EXPECT_EQ(run({"edit", "--script", script(""), "--screen", "800", sample(), dir.file("out.png")}), 2);
  EXPECT_EQ(run({"edit", "--script", dir.file("missing.txt"), sample(), dir.file("out.png")}), 2);
  EXPECT_EQ(run({"edit", "--clock", "real", sample(), dir.file("out.png")}), 2);
  EXPECT_EQ(run({"edit", "--script", script(""), "--clock", "fast", sample(), dir.file("out.png")}), 2);
  EXPECT_FALSE(std::filesystem::exists(dir.file("out.png")));
}

// Without a display and a script the dialog could never be answered: it waited for ever.
TEST_F(Edit, WithoutADisplayOrAScriptItEndsAtOnce) {
  const EnvOverride display("DISPLAY", nullptr), wayland("WAYLAND_DISPLAY", nullptr), driver("SDL_VIDEODRIVER", nullptr);
  EXPECT_EQ(run({"edit", sample(), dir.file("out.png")}), 2);
  EXPECT_EQ(errors(), "ondamere: edit needs a display for its window: set DISPLAY (or WAYLAND_DISPLAY), or give "
                      "--script FILE to run the dialog headless\n");
}

// Ctrl-C while the dialog runs ends the run with 130 (it was 10, as a cancel), writing nothing,
// and the script stops at its next step: it once played on to its end when it took pictures.
TEST_F(Edit, CtrlCWhileTheDialogRunsIsAnInterruption) {
  ASSERT_EQ(run({"apply", "--preset", "Whirlpool", smallPicture(), dir.file("first.png")}), 0);
  const auto before = lastUsed();
  const std::string drag = "press left 570 132\nmove 600 132\nrelease left 600 132\n";
  for (const auto& [name, step] : {std::pair{"pictures", std::string()}, std::pair{"drags and pictures", drag}}) {
    SCOPED_TRACE(name);
    std::filesystem::remove_all(dir.file("shots"));
    std::string steps;  // seconds of drags and pictures of the dialog, then OK
    constexpr int kSteps = 100;
    for (int i = 0; i < kSteps; ++i) steps += step + "shot s" + std::to_string(i) + "\n";
    const pid_t child = cli::startCommand({"edit", "--script", script(steps + "key enter\n"), "--shots",
                                           dir.file("shots"), sample(), dir.file("edit.png")},
                                          dir.file("err.txt"));
    while (!std::filesystem::exists(dir.file("shots/s1.png"))) cli::pause(5);  // playing, the handler in place
    ::kill(child, SIGINT);
    EXPECT_EQ(cli::finish(child), 130) << errors();
    EXPECT_EQ(errors(), "ondamere: interrupted; nothing written\n");
    EXPECT_LT(std::distance(std::filesystem::directory_iterator(dir.file("shots")), {}), kSteps / 2);
    EXPECT_FALSE(std::filesystem::exists(dir.file("edit.png")));
    EXPECT_EQ(lastUsed(), before);
  }
}

}  // namespace
}  // namespace ondamere::test
