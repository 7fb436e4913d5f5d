// SPDX-License-Identifier: MIT
// The colour chooser of the dialog where the host has no colour services (`ondamere edit` on
// Linux): opened from the swatch's "Picker" row inside the dialog's window, driven by the mouse
// and the keyboard, OK taking the colour into the setting and Cancel keeping the old one.
#include "tools/edit_fixture.h"
#include "ui/golden.h"

namespace ondamere::test {
namespace {

// The swatch, then the panel's "Picker" row. The chooser is centred over the dialog: its client
// origin is at (228, 182) of the dialog, which the positions below add.
const std::string kOpenChooser = "wait 60\nclick left 573 16\nclick left 500 80\nwait 60\n";
std::string at(int x, int y) { return std::to_string(228 + x) + " " + std::to_string(182 + y); }
const std::string kOk = "click left " + at(246, 156) + "\n", kCancel = "click left " + at(289, 156) + "\n";

class ColourChooser : public EditRun {
 protected:
  std::string shots() { return dir.file("shots"); }
  // The backgroundColor the dialog kept in "Last Used", as `presets show` prints it.
  std::string keptColour() {
    EXPECT_EQ(run({"presets", "show", "Last Used"}), 0);
    const std::string out = slurp(dir.file("out.txt"));
    const auto line = out.find("backgroundColor");
    return line == std::string::npos ? "" : out.substr(line + 23, out.find('\n', line) - line - 23);
  }
};

TEST_F(ColourChooser, OpensInsideTheDialogAndTheHueFieldChooses) {
  // Pond's picked colour is the paper's; the field's top row at x 90 is hue 180 at full saturation,
  // at the old value (227).
  const std::string steps = kOpenChooser + "shot colour-chooser\nclick left " + at(100, 10) + "\nshot colour-chooser-hue\n" +
                            kOk + "wait 60\nkey enter\n";
  ASSERT_EQ(edit(steps, smallPicture(), {"--preset", "Pond", "--set", "backgroundColor=Picker,E3D9CB"}), 0) << errors();
  expectGolden(shots(), "colour-chooser");
  expectGolden(shots(), "colour-chooser-hue");
  EXPECT_EQ(keptColour(), "Picker,00E3E3");
  EXPECT_NE(transcript().find("colour-chooser 227 217 203 (shown) -> 0 227 227"), std::string::npos) << transcript();
}

TEST_F(ColourChooser, TheHexEntryTakesTypedColoursAndTheStripTheValue) {
  struct Case {
    std::string steps, kept;
  };
  const Case cases[] = {
      {"type 3366cc\nkey enter\n", "Picker,3366CC"},                        // the hex entry opens selected
      {"key ctrl+a\ntype #FF8000\n" + kOk, "Picker,FF8000"},               // Ctrl+A, and a leading #
      {"click left " + at(262, 59) + "\ntype 12\nkey tab\ntype 34\nkey tab\ntype 56\nkey enter\n", "Picker,0C2238"},
      {"type 00FF00\nclick left " + at(208, 90) + "\nkey enter\n", "Picker,007F00"},  // half way down the strip
      {"type 3366C\nkey enter\n", "Picker,E3D9CB"},                         // five digits choose nothing
  };
  for (const Case& c : cases) {
    ASSERT_EQ(edit(kOpenChooser + c.steps + "wait 60\nkey enter\n", smallPicture(),
                   {"--preset", "Pond", "--set", "backgroundColor=Picker,E3D9CB"}),
              0)
        << errors();
    EXPECT_EQ(keptColour(), c.kept) << c.steps << transcript();
  }
}

TEST_F(ColourChooser, CancelAndEscapeKeepTheOldColourAndAScriptedAnswerStillServes) {
  for (const std::string& cancel : {kCancel, std::string("key escape\n")}) {
    ASSERT_EQ(edit(kOpenChooser + "type 112233\n" + cancel + "wait 60\nkey enter\n", smallPicture(),
                   {"--preset", "Pond", "--set", "backgroundColor=Background,000000"}),
              0)
        << errors();
    EXPECT_EQ(keptColour(), "Background,FFFFFF") << cancel;  // still the host's background colour
    EXPECT_NE(transcript().find("(shown) -> cancel"), std::string::npos) << transcript();
  }
  ASSERT_EQ(edit("colour 10 20 30\n" + kOpenChooser + "key enter\n", smallPicture(), {"--preset", "Pond"}), 0)
      << errors();
  EXPECT_EQ(keptColour(), "Picker,0A141E");
  EXPECT_EQ(transcript().find("(shown)"), std::string::npos) << transcript();
}

}  // namespace
}  // namespace ondamere::test
