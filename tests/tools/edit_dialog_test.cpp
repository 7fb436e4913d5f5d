// SPDX-License-Identifier: MIT
// The whole editing dialog as `ondamere edit` shows it headless: pictures compared with the goldens
// in tests/ui/golden/ (look at each after ONDAMERE_UPDATE_GOLDENS=1), and the preset-name dialog.
#include <filesystem>

#include "tools/edit_fixture.h"
#include "ui/golden.h"
#include "ui/main_dialog_steps.h"

namespace ondamere::test {
namespace {

class Dialog : public EditRun {
 protected:
  std::string shots() { return dir.file("shots"); }
  std::string presetList() {
    EXPECT_EQ(run({"presets", "list"}), 0);
    return slurp(dir.file("out.txt"));
  }
};

TEST_F(Dialog, TheFreshDialogOnTheSample) {
  ASSERT_EQ(edit("wait 60\nshot dialog-fresh\nkey enter\n", sample(), {"--preset", "Pond"}), 0) << errors();
  expectGolden(shots(), "dialog-fresh");
}

// The preset box names the stored preset the dialog starts from when the options chose it unchanged
// (in any case, with or without its prefix); a changed or unnamed setting is ">Last Used".
TEST_F(Dialog, ThePresetBoxNamesTheStoredPresetChosenUnchanged) {
  ASSERT_EQ(run({"presets", "export", "Whirlpool", dir.file("whirlpool.bin")}), 0) << errors();
  ASSERT_EQ(run({"presets", "import", dir.file("whirlpool.bin"), "Mine"}), 0) << errors();
  ASSERT_EQ(run({"apply", "--preset", "Pond", sample(), dir.file("first.png")}), 0) << errors();
  auto box = [&](const std::vector<std::string>& options) {
    EXPECT_EQ(edit("wait 60\nshot box\nkey escape\n", smallPicture(), options), 10) << errors();
    const auto shot = platform::readPng(shots() + "/box.png");
    std::vector<platform::Color> area;
    for (int y = 472; y < 492 && shot; ++y)
      for (int x = 576; x < 736; ++x) area.push_back(shot->at(x, y));
    return area;
  };
  const auto lastUsed = box({}), mine = box({"--preset", "Mine"});
  EXPECT_FALSE(mine == lastUsed);
  struct Case {
    std::vector<std::string> options;
    const std::vector<platform::Color>* shows;
  };
  const Case cases[] = {
      {{"--preset", "mine"}, &mine},
      {{"--preset", ">MINE"}, &mine},
      {{"--preset", "Mine", "--set", "wave1Intensity=40"}, &lastUsed},
      {{"--record", dir.file("whirlpool.bin")}, &lastUsed},
  };
  for (const Case& c : cases) EXPECT_TRUE(box(c.options) == *c.shows) << c.options[1];
  EXPECT_FALSE(box({"--preset", "Pond"}) == lastUsed);  // the built-in's name: dialog-fresh.png shows it
}

// The progress bar fills during a pass and is paper again 50 ms after it.
TEST_F(Dialog, TheProgressBarIsClearedAfterAPass) {
  ASSERT_EQ(edit("shot busy\nwait 60\nshot dialog-idle\nkey enter\n", smallPicture(), {"--preset", "Pond"}), 0) << errors();
  const auto busy = platform::readPng(shots() + "/busy.png"), idle = platform::readPng(shots() + "/dialog-idle.png");
  ASSERT_TRUE(busy && idle);
  int differing = 0;
  for (int y = 0; y < 18; ++y)
    for (int x = 0; x < 776; ++x) differing += busy->at(x, y) != idle->at(x, y);
  EXPECT_GT(differing, 100);  // the bar, gone
  expectGolden(shots(), "dialog-idle");
}

TEST_F(Dialog, APresetChoiceADragAndUndoAndRedo) {
  const std::string steps = std::string(kOpenBox) + "shot dialog-box-open\n" + chooseEntry(1) +  // Whirlpool
                            "wait 60\nshot dialog-whirlpool\n"
                            "press left 565 154\nmove 585 154\nmove 605 154\nrelease left 605 154\nwait 60\n"
                            "shot dialog-dragged\nkey ctrl+z\nkey ctrl+z\nwait 60\nshot dialog-undone\n"
                            "click left 668 420\nwait 600\nclick left 668 420\nwait 60\nshot dialog-redone\nkey escape\n";
  ASSERT_EQ(edit(steps, smallPicture()), 10) << errors();
  for (const char* name : {"dialog-box-open", "dialog-whirlpool", "dialog-dragged", "dialog-undone"})
    expectGolden(shots(), name);
  // Redoing both steps comes back to the dragged picture.
  EXPECT_TRUE(slurp(shots() + "/dialog-redone.png") == slurp(shots() + "/dialog-dragged.png"));
}

TEST_F(Dialog, ThePopupsOpenInsideTheWindowAndAPressBesideClosesThem) {
  const std::string steps =
      "press left 595 95\nrelease left 595 95\nshot dialog-shape-grid\nclick left 300 300\nwait 600\n"
      "click left 573 16\nshot dialog-colour-popup\nclick left 300 300\nwait 60\nshot closed\nkey enter\n";
  ASSERT_EQ(edit(steps, smallPicture(), {"--preset", "Pond"}), 0) << errors();
  expectGolden(shots(), "dialog-shape-grid");
  expectGolden(shots(), "dialog-colour-popup");
  // Both closed as cancelled: the setting is Pond's.
  ASSERT_EQ(run({"apply", "--preset", "Pond", smallPicture(), dir.file("pond.png")}), 0);
  EXPECT_TRUE(slurp(dir.file("edit.png")) == slurp(dir.file("pond.png")));
}

// The transparency mask check box (567, 32, 50, 15) shows only while the colour mode is 3.
TEST_F(Dialog, TheMaskBoxShowsOnlyForATransparentBackground) {
  auto maskArea = [this](const std::string& name) {
    const auto shot = platform::readPng(shots() + "/" + name + ".png");
    std::vector<platform::Color> area;
    for (int y = 32; y < 47; ++y)
      for (int x = 567; x < 617; ++x) area.push_back(shot ? shot->at(x, y) : 0);
    return area;
  };
  ASSERT_EQ(edit("shot plain\nkey escape\n", smallPicture(), {"--preset", "Pond"}), 10);
  const auto paper = maskArea("plain");
  // Pond is transparent: on a picture with alpha the box shows, until the foreground is chosen.
  const std::string steps = "wait 60\nshot transparent\nclick left 573 16\nclick left 500 36\nwait 60\nshot foreground\n"
                            "wait 600\nclick left 573 16\nclick left 500 102\nwait 60\nshot again\nkey escape\n";
  ASSERT_EQ(edit(steps, smallPicture(120, 90, true), {"--preset", "Pond"}), 10) << errors();
  EXPECT_NE(maskArea("transparent"), paper);
  EXPECT_EQ(maskArea("foreground"), paper);
  EXPECT_NE(maskArea("again"), paper);
}

TEST_F(Dialog, TheSaveDialogProposesTheSelectedPresetAndEscapeWritesNothing) {
  const std::string steps = std::string(kOpenBox) + chooseEntry(5) + kOpenSave + "shot dialog-save\nkey escape\n" +
                            kOpenSave + kCancel + "key enter\n";  // Pond; then OK
  ASSERT_EQ(edit(steps, smallPicture()), 0) << errors();
  expectGolden(shots(), "dialog-save");
  EXPECT_FALSE(storedValue("Pond"));
  // Pond stayed selected: OK applied it.
  ASSERT_EQ(run({"apply", "--preset", "Pond", smallPicture(), dir.file("pond.png")}), 0);
  EXPECT_EQ(slurp(dir.file("edit.png")), slurp(dir.file("pond.png")));
}

// The proposal opens selected, so typing replaces it; Ctrl+A selects all again after typing.
TEST_F(Dialog, TypingReplacesTheSelectedProposalAndCtrlASelectsAll) {
  const std::string steps = kOpenSave + "type Tmp\n" + kSave +                           // replaces "Last Used"
                            kOpenSave + "key end\ntype X\nkey ctrl+a\ntype Two\n" + kSave +  // end, then all
                            kOpenSave + "key ctrl+a\nkey backspace\ntype Three\n" + kSave + "key escape\n";
  ASSERT_EQ(edit(steps, smallPicture()), 10) << errors();
  for (const char* stored : {"Tmp", "Two", "Three"}) EXPECT_TRUE(storedValue(stored)) << stored;
  for (const char* appended : {"Last UsedTmp", "TmpX", "TmpXTwo", "Two"
                                                                 "Three"})
    EXPECT_FALSE(storedValue(appended)) << appended;
}

TEST_F(Dialog, SavingMarksCutsAndReplacesByName) {
  const std::string steps = kOpenBox + chooseEntry(5) +                                  // Pond
                            kOpenSave + replaceName("Calm`") + "key enter\n" +             // marked
                            kOpenSave + replaceName("Still") + kSave +                     // unmarked
                            kOpenSave + replaceName("ABCDEFGHIJKLMNOPQRSTUVWXYZ") + kSave +  // 26 characters
                            kOpenSave + replaceName("Last Used") + kSave + "shot dialog-saved\nkey escape\n";
  ASSERT_EQ(run({"apply", "--preset", "Whirlpool", smallPicture(), dir.file("first.png")}), 0);
  ASSERT_EQ(edit(steps, smallPicture(), {"--preset", "Ondamere"}), 10) << errors();
  const std::string list = presetList();
  EXPECT_NE(list.find("#Calm\n"), std::string::npos) << list;
  EXPECT_NE(list.find(">Still\n"), std::string::npos) << list;
  EXPECT_NE(list.find(">ABCDEFGHIJKLMNOPQRSTUV\n"), std::string::npos) << list;
  const auto calm = storedValue("Calm"), still = storedValue("Still");
  ASSERT_TRUE(calm && still);
  EXPECT_EQ((*calm)[63] & 1, 1);
  EXPECT_EQ((*still)[63] & 1, 0);
  // "Last Used" holds the Pond setting stored under it, although the dialog was cancelled.
  const auto kept = lastUsed();
  ASSERT_TRUE(kept);
  EXPECT_TRUE(std::equal(kept->begin() + 6, kept->end() - 1, still->begin() + 6)) << [&] {
    std::string bytes;
    for (int i = 0; i < 64; ++i) bytes += std::to_string((*kept)[i]) + "/" + std::to_string((*still)[i]) + " ";
    return bytes;
  }();
}

TEST_F(Dialog, DeletingNeedsTheNameWithoutItsPrefix) {
  const std::string steps = kOpenSave + replaceName("Calm") + kSave +   // store Calm
                            kOpenSave + replaceName("#Calm") + kDelete +  // not found
                            kOpenSave + replaceName("Calm") + kDelete +
                            kOpenSave + replaceName("../a\\b\"c;$(x)") + kSave + "key escape\n";  // plain bytes
  ASSERT_EQ(edit(steps, smallPicture(), {"--preset", "Pond"}), 10) << errors();
  const std::string log = transcript();
  EXPECT_NE(log.find("message-box error \"Error\" \"Unable to locate User Preset\""), std::string::npos) << log;
  EXPECT_EQ(log.find("Unable to locate"), log.rfind("Unable to locate"));  // the second delete found it
  EXPECT_FALSE(storedValue("Calm"));
  EXPECT_TRUE(storedValue("../a\\b\"c;$(x)"));
  EXPECT_NE(presetList().find(">../a\\b\"c;$(x)\n"), std::string::npos) << presetList();
}

// Mended fault: with no preset selected the proposal is an empty name, not a box entry. A value
// too long to list stops the listing, so a preset saved after it is not in the box and none is
// selected.
TEST_F(Dialog, WithNoPresetSelectedTheProposalIsEmpty) {
  const std::vector<std::uint8_t> tooLong(kRecordSize + 1, 7);
  ASSERT_EQ(platform::setSetting(kRegistryKey, "Odd", platform::SettingsType::Binary, tooLong), platform::kSettingsOk);
  const std::string steps = kOpenSave + replaceName("Calm") + kSave + kOpenSave + "key end\ntype Z\n" + kSave +
                            "key escape\n";
  ASSERT_EQ(edit(steps, smallPicture(), {"--preset", "Pond"}), 10) << errors();
  EXPECT_TRUE(storedValue("Calm"));
  EXPECT_TRUE(storedValue("Z"));
  for (const char* proposed : {"CalmZ", "PondZ", "ZCalm"}) EXPECT_FALSE(storedValue(proposed)) << proposed;
}

// Mended faults: a name that is empty once cleaned names the key's unnamed value and is taken as
// cancel; a store that cannot be written says so.
TEST_F(Dialog, EmptyNamesChangeNothingAndAFailedStoreIsReported) {
  const std::string steps = kOpenSave + replaceName("#") + kSave + kOpenSave + replaceName("`") + kSave + kOpenSave +
                            replaceName("") + kDelete + "key escape\n";
  ASSERT_EQ(edit(steps, smallPicture(), {"--preset", "Pond"}), 10) << errors();
  EXPECT_FALSE(storedValue(""));
  EXPECT_EQ(transcript().find("message-box"), std::string::npos) << transcript();

  // Writers lock "<file>.lock" first: a folder of that name stops every write, and reads go on.
  std::filesystem::remove(settings.file().string() + ".lock");
  std::filesystem::create_directory(settings.file().string() + ".lock");
  ASSERT_EQ(edit(kOpenSave + replaceName("Calm") + kSave + "key escape\n", smallPicture()), 10) << errors();
  EXPECT_NE(transcript().find("message-box error \"Error\" \"Unable to store User Preset\""), std::string::npos)
      << transcript();
}

}  // namespace
}  // namespace ondamere::test
