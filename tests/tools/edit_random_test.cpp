// SPDX-License-Identifier: MIT
// A few thousand seeded random presses, drags, double-clicks, right clicks and keys over the whole
// dialog, then OK: nothing crashes (the sanitizer build runs it too), and the picture is the one
// `apply` makes with the setting the dialog ended on.
#include <random>

#include "tools/edit_fixture.h"

namespace ondamere::test {
namespace {

using RandomScript = EditRun;

// Steps anywhere in the 776 x 546 client area but on the OK and Cancel buttons; no Enter or Escape
// (they would end the dialog early).
std::string randomSteps(std::uint32_t seed, int count) {
  std::mt19937 random(seed);
  auto below = [&random](int n) { return int(random() % std::uint32_t(n)); };
  auto point = [&] {
    for (;;) {
      // Half of them over the controls' column, where the knobs and selectors are dense.
      const bool controls = below(2);
      const int x = controls ? 530 + below(246) : below(776), y = controls ? below(470) : below(546);
      if (y >= 495 && x >= 603 && x <= 704) continue;  // OK and Cancel
      return std::to_string(x) + " " + std::to_string(y);
    }
  };
  const char* keys[] = {"ctrl+z", "ctrl+y", "ctrl+shift+z", "tab", "up", "down", "left", "right",
                        "backspace", "delete", "home", "end", "f1", "z", "y"};
  const char* buttons[] = {"left", "left", "left", "right", "middle"};
  std::string steps;
  for (int i = 0; i < count; ++i) {
    switch (below(10)) {
      case 0: case 1: case 2: steps += std::string("click ") + buttons[below(5)] + " " + point() + "\n"; break;
      case 3: steps += "double left " + point() + "\n"; break;
      case 4: case 5: {  // a drag in a few moves
        steps += "press left " + point() + "\n";
        for (int m = below(4); m >= 0; --m) steps += "move " + point() + (below(3) ? "" : " shift") + "\n";
        steps += "release left " + point() + "\n";
        break;
      }
      case 6: steps += "move " + point() + "\n"; break;
      case 7: steps += std::string("key ") + keys[below(15)] + "\n"; break;
      case 8: steps += "type " + std::string(1, char('a' + below(26))) + "\n"; break;
      default: steps += "wait " + std::to_string(below(700)) + "\n"; break;
    }
  }
  // Close whatever is open (the preset-name dialog by its Cancel, a popup or the box's list by a
  // press beside it), then OK.
  return steps + "wait 600\nclick left 393 296\nwait 600\nclick left 300 300\nwait 600\nclick left 300 300\nkey enter\n";
}

TEST_F(RandomScript, ThousandsOfRandomStepsThenOkWriteWhatApplyWrites) {
  const std::string picture = smallPicture(48, 36);
  ASSERT_EQ(edit(randomSteps(20261225, 3000), picture, {"--preset", "Whirlpool"}), 0) << errors();
  // The steps changed the setting.
  ASSERT_EQ(run({"presets", "export", "Whirlpool", dir.file("whirlpool.rec")}), 0);
  const std::string start = slurp(dir.file("whirlpool.rec"));
  const auto ended = lastUsed();
  ASSERT_TRUE(ended);
  EXPECT_FALSE(std::equal(ended->begin() + 6, ended->end(), start.begin() + 6,
                          [](std::uint8_t a, char b) { return a == std::uint8_t(b); }));
  ASSERT_EQ(run({"apply", picture, dir.file("apply.png")}), 0) << errors();
  EXPECT_TRUE(slurp(dir.file("edit.png")) == slurp(dir.file("apply.png")));
}

}  // namespace
}  // namespace ondamere::test
