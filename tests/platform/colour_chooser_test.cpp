// SPDX-License-Identifier: MIT
// The colour chooser seam and the headless front end's answers to it.
#include <gtest/gtest.h>

#include "platform/colour_chooser.h"
#include "platform/dialog_template.h"
#include "platform/headless_session.h"
#include "platform/window.h"

namespace ondamere::platform {
namespace {

std::intptr_t quietProc(Window*, std::uint32_t, WParam, LParam) { return 0; }

TEST(ColourChooser, AnsweredFromTheScriptInOrderThenCancelled) {
  std::vector<std::string> transcript;
  {
    test::Headless headless("colour 10 20 30\ncolour cancel\ncolour 0 255 7\nwait 0\n");
    DialogTemplate t;
    t.style = style::popup;
    dialogBoxIndirect(nullptr, t, nullptr, quietProc, 0);  // plays the script
    EXPECT_EQ(chooseColour({{1, 2, 3}, nullptr}), (ColourComponents{10, 20, 30}));
    EXPECT_EQ(chooseColour({}), std::nullopt);
    EXPECT_EQ(chooseColour({}), (ColourComponents{0, 255, 7}));
    EXPECT_EQ(chooseColour({}), std::nullopt);  // no answer left: a cancel
  }
  EXPECT_EQ(chooseColour({}), std::nullopt);  // no front end's handler: no chooser
  bool asked = false;
  setColourChooserHandler([&](const ColourChooserRequest& r) {
    asked = true;
    return std::optional<ColourComponents>(r.initial);
  });
  EXPECT_EQ(chooseColour({{4, 5, 6}, nullptr}), (ColourComponents{4, 5, 6}));
  EXPECT_TRUE(asked);
  setColourChooserHandler({});
}

TEST(ColourChooser, ScriptStepsAreChecked) {
  std::string error;
  for (const char* bad : {"colour 256 0 0\n", "colour -1 0 0\n", "colour 1 2\n", "colour red\n", "colour\n"})
    EXPECT_FALSE(parseScript(bad, &error)) << bad;
  const auto steps = parseScript("colour 1 2 3\ncolour cancel\n");
  ASSERT_TRUE(steps);
  EXPECT_EQ((*steps)[0].number, 1 | (2 << 8) | (3 << 16));
  EXPECT_EQ((*steps)[1].number, -1);
}

}  // namespace
}  // namespace ondamere::platform
