// SPDX-License-Identifier: MIT
// The editing dialog run by the entry in real windows under Wine, with the dialog code linked into
// the test and played by the script player: the hand cursor over the link, and (in a program
// without the module's resources) a dialog that cannot be run.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "entry/entry_dispatch.h"
#include "hosting/filter_host.h"
#include "platform/win32/player/script_player.h"
#include "ui/dialogs/main_dialog.h"

namespace ondamere::test {
namespace {

void ONDAMERE_HOST_CALL entry(std::int16_t selector, void* block, std::intptr_t*, std::int16_t* result) {
  *result = host::handleSelector(selector, block, &runMainDialog);
}

struct MenuRun {
  host::OSErr result = 0;
  std::vector<std::string> transcript;
  std::vector<HCURSOR> cursors;  // at each picture
};

// The filter chosen from the menu over a small picture, the dialog played by `script`.
MenuRun runFromMenu(const std::string& script) {
  MenuRun run;
  auto steps = platform::parseScript(script);
  EXPECT_TRUE(steps);
  platform::ScriptPlayer::Options options;
  options.transcript = [&](const std::string& line) { run.transcript.push_back(line); };
  options.savePicture = [&](const std::string&, const platform::ScriptPicture&) {
    run.cursors.push_back(GetCursor());
    return true;
  };
  hosting::Image picture;
  picture.allocate(64, 48, 3);
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) picture.pixels[i] = std::uint8_t(i * 7);
  hosting::FilterJob job;
  job.source = &picture;
  job.askParameters = true;
  platform::ScriptPlayer player(platform::scriptSeam(), steps ? *steps : std::vector<platform::ScriptStep>{}, options);
  run.result = hosting::runFilter(entry, job).result;
  return run;
}

class MainDialog : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display: tests/windows/run.sh provides one";
  }
};

#if ONDAMERE_WITH_RESOURCES
TEST_F(MainDialog, TheHandCursorShowsOverTheLinkOnly) {
  const MenuRun run = runFromMenu("wait 60\nmove 660 12\nshot link\nmove 300 300\nshot paper\nkey escape\n");
  EXPECT_EQ(run.result, host::kResultCancelled);
  const HCURSOR hand = LoadCursorA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(120));
  ASSERT_TRUE(hand);
  ASSERT_EQ(run.cursors.size(), 2u);
  EXPECT_EQ(run.cursors[0], hand);
  EXPECT_NE(run.cursors[1], hand);
}

// The colour selector's picked mode asks the host's colour services, here the command's (the
// system's colour dialog, which the script answers): a request of this word size's layout.
TEST_F(MainDialog, ThePickedColourComesFromTheHostsColourServices) {
  const MenuRun run = runFromMenu("colour 10 20 30\nwait 60\nclick left 573 16\nclick left 500 80\nwait 60\nshot picked\nkey escape\n");
  EXPECT_EQ(run.result, host::kResultCancelled);
  ASSERT_EQ(run.transcript.size(), 2u);
  EXPECT_EQ(run.transcript[0].rfind("colour-chooser ", 0), 0u) << run.transcript[0];
  EXPECT_NE(run.transcript[0].find(" -> 10 20 30"), std::string::npos) << run.transcript[0];
}
#else
TEST_F(MainDialog, WithoutItsTemplateTheDialogSaysEAndTheFilterIsCancelled) {
  const MenuRun run = runFromMenu("");
  EXPECT_EQ(run.result, host::kResultCancelled);
  EXPECT_EQ(run.transcript, (std::vector<std::string>{"message-box none \"\" \"E\" -> 1"}));
}
#endif

}  // namespace
}  // namespace ondamere::test
