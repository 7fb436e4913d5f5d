// SPDX-License-Identifier: MIT
// The colour chooser's conversions and entries: hue, saturation and value beside red, green and
// blue; hex and decimal entries, and what they refuse.
#include <gtest/gtest.h>

#include "platform/portable/colour_model.h"

namespace ondamere::platform {
namespace {

TEST(ColourModel, PrimariesGreysAndInBetweenConvertBothWays) {
  struct Case {
    Hsv hsv;
    Rgb8 rgb;
  };
  const Case cases[] = {
      {{0, 255, 255}, {255, 0, 0}},     {{120, 255, 255}, {0, 255, 0}},  {{240, 255, 255}, {0, 0, 255}},
      {{60, 255, 255}, {255, 255, 0}},  {{180, 255, 227}, {0, 227, 227}}, {{300, 255, 128}, {128, 0, 128}},
      {{0, 0, 255}, {255, 255, 255}},   {{0, 0, 0}, {0, 0, 0}},            {{0, 0, 100}, {100, 100, 100}},
      {{30, 255, 255}, {255, 127, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rgbOf(c.hsv), c.rgb) << c.hsv.hue << " " << c.hsv.saturation << " " << c.hsv.value;
    EXPECT_EQ(rgbOf(hsvOf(c.rgb, c.hsv.hue)), c.rgb);
  }
  EXPECT_EQ(hsvOf({90, 90, 90}, 200).hue, 200);  // a grey keeps the hue it had
  EXPECT_EQ(rgbOf({360 + 120, 300, -5}), (Rgb8{0, 0, 0}));  // out of range: wrapped and limited
}

TEST(ColourModel, EntriesTakeOnlyWhatTheyShow) {
  EXPECT_EQ(parseHex("#3366cc"), (Rgb8{0x33, 0x66, 0xCC}));
  EXPECT_EQ(parseHex("FF8000"), (Rgb8{0xFF, 0x80, 0x00}));
  for (const char* bad : {"", "#", "3366C", "#3366CCD", "33 66CC", "GG0000", "##336699"})
    EXPECT_EQ(parseHex(bad), std::nullopt) << bad;
  EXPECT_EQ(hexOf({0, 171, 255}), "#00ABFF");
  EXPECT_EQ(parseComponent("0"), std::uint8_t(0));
  EXPECT_EQ(parseComponent("255"), std::uint8_t(255));
  for (const char* bad : {"", "256", "-1", "1a", "0255", " 5"}) EXPECT_EQ(parseComponent(bad), std::nullopt) << bad;
}

}  // namespace
}  // namespace ondamere::platform
