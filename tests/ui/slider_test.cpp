// SPDX-License-Identifier: MIT
// The slider: shapes, numbers, value packing, paint limits and the drag.
#include <gtest/gtest.h>

#include <string>

#include "controls_fixture.h"
#include "ui/controls/slider.h"
#include "ui/dialog_geometry.h"
#include "ui/dialog_resources.h"
#include "ui/skin_drawing.h"

namespace ondamere::test {
namespace {
namespace msg = platform::msg;
using platform::Rect;
constexpr platform::WParam kLeft = platform::mouseKey::left;

class SliderTest : public ControlsTest {
 protected:
  Slider& make(Rect rect, std::int32_t flags, std::uint32_t valuePosition = sliderOffset(0, 17),
               std::uint32_t labelPosition = sliderOffset(0, 0)) {
    return *new Slider(surface, 121, rect, flags, valuePosition, "", labelPosition, "A slider", 2000);
  }
};

TEST_F(SliderTest, ShapesDigitsDefaultsAndNumbers) {
  struct Case {
    const char* what;
    Rect rect;
    std::int32_t flags;
    std::int32_t mode, digitsX, digitsY, defaultX, defaultY;
    std::int32_t x, y;        // set before formatting
    const char* textX;
    const char* textY;
  };
  const Case cases[] = {
      {"198 centred, default", rectFromSize(66, 10, 198, 0), 5, Slider::horizontal, 2, 1, 99, 0, 99, 0, " 00", " 00"},
      {"198 centred, left end", rectFromSize(66, 10, 198, 0), 5, Slider::horizontal, 2, 1, 99, 0, 0, 0, "-99", " 00"},
      {"198 centred, -5", rectFromSize(66, 10, 198, 0), 5, Slider::horizontal, 2, 1, 99, 0, 94, 0, "-05", " 00"},
      {"198 centred, right end", rectFromSize(66, 10, 198, 0), 5, Slider::horizontal, 2, 1, 99, 0, 198, 0, " 99", " 00"},
      {"100 plain, default", rectFromSize(540, 132, 100, 0), 4, Slider::horizontal, 2, 1, 0, 0, 0, 0, " 00", " 00"},
      {"100 plain, 7", rectFromSize(540, 132, 100, 0), 4, Slider::horizontal, 2, 1, 0, 0, 7, 0, " 07", " 00"},
      {"100 plain, 100", rectFromSize(540, 132, 100, 0), 4, Slider::horizontal, 2, 1, 0, 0, 100, 0, " 100", " 00"},
      {"198 plain: three digits", rectFromSize(0, 0, 198, 0), 4, Slider::horizontal, 3, 1, 0, 0, 5, 0, "005", " 00"},
      {"vertical 100 centred", rectFromSize(538, 12, 0, 100), 5, Slider::vertical, 1, 2, 0, 50, 0, 0, " 00", "-50"},
      {"pad 50 centred, default", rectFromSize(706, 351, 50, 50), 5, Slider::pad, 2, 2, 25, 25, 25, 25, "00", "00"},
      {"pad 50 centred, corner", rectFromSize(706, 351, 50, 50), 5, Slider::pad, 2, 2, 25, 25, 20, 50, "-05", "25"},
      {"short sides collapse", rectFromSize(10, 10, 9, 9), 4, 0, 1, 1, 0, 0, 0, 0, " 00", " 00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Slider& s = make(c.rect, c.flags);
    EXPECT_EQ(s.mode(), c.mode);
    EXPECT_EQ(s.digitsX(), c.digitsX);
    EXPECT_EQ(s.digitsY(), c.digitsY);
    EXPECT_EQ(s.knobs().x, c.defaultX);
    EXPECT_EQ(s.knobs().y, c.defaultY);
    s.placeKnobs({c.x, c.y});
    EXPECT_EQ(s.formatX(), c.textX);
    EXPECT_EQ(s.formatY(), c.textY);
  }
}

TEST_F(SliderTest, PaintRectanglesAndTheSecondKnobsNumber) {
  EXPECT_EQ(make(rectFromSize(706, 351, 50, 50), 5).paintArea(), (Rect{687, 334, 772, 408}));
  EXPECT_EQ(make(rectFromSize(540, 132, 100, 0), 4).paintArea(), (Rect{536, 128, 645, 137}));
  EXPECT_EQ(make(rectFromSize(11, 48, 0, 198), 5).paintArea(), (Rect{7, 44, 16, 251}));
  Slider& two = make(rectFromSize(580, 330, 100, 0), 134);
  two.placeKnobs({0, 0, 7, 0});
  EXPECT_EQ(two.formatSecond(), "07");
  Slider& wide = make(rectFromSize(0, 0, 120, 0), 0x84);
  wide.placeKnobs({0, 0, 7, 0});
  EXPECT_EQ(wide.formatSecond(), "007");
  EXPECT_EQ(make(rectFromSize(0, 0, 20, 0), 4, sliderOffset(-28, 7), sliderOffset(108, -3)).valueOffset().x, -28);
  Slider& offsets = make(rectFromSize(0, 0, 20, 0), 4, sliderOffset(-28, 7), sliderOffset(108, -3));
  EXPECT_EQ(offsets.valueOffset().y, 7);
  EXPECT_EQ(offsets.labelOffset().x, 108);
  EXPECT_EQ(offsets.labelOffset().y, -3);
}

TEST_F(SliderTest, ValuesPackAndAreLimited) {
  Slider& pad = make(rectFromSize(706, 351, 50, 50), 5);
  pad.setValue(404);
  EXPECT_EQ(pad.knobs().x, 20);
  EXPECT_EQ(pad.knobs().y, 3);
  EXPECT_EQ(pad.getValue(), 404);
  EXPECT_EQ(pad.valueWidth(), 16);
  EXPECT_EQ(pad.valueRange(), (50 << 8) | 50);

  Slider& two = make(rectFromSize(580, 330, 100, 0), 134);
  two.placeKnobs({90, 0, 15, 0});
  EXPECT_EQ(two.getValue(), 7770);
  two.setValue(7770);
  EXPECT_EQ(two.knobs().x, 90);
  EXPECT_EQ(two.knobs().x2, 15);

  Slider& plain = make(rectFromSize(540, 132, 100, 0), 4);
  const std::pair<std::int32_t, std::int32_t> limits[] = {{150, 100}, {-5, 0}, {100, 100}, {37, 37}};
  for (auto [given, kept] : limits) {
    plain.setValue(given);
    EXPECT_EQ(plain.getValue(), kept) << given;
  }
  plain.placeKnobs({150, -3, -4, 9});  // as the random generators write them: kept on the track
  EXPECT_EQ(plain.knobs().x, 100);
  EXPECT_EQ(plain.knobs().y, 0);
  EXPECT_EQ(plain.knobs().x2, 0);
  EXPECT_EQ(plain.valueWidth(), 8);
  EXPECT_EQ(plain.valueRange(), 100);
  EXPECT_EQ(plain.valueFlags(), 4);

  Slider& vertical = make(rectFromSize(538, 12, 0, 100), 5);
  vertical.setValue(300);
  EXPECT_EQ(vertical.getValue(), 100);
  EXPECT_EQ(vertical.valueRange(), 100);
}

TEST_F(SliderTest, TwoKnobsKeepTheirDistanceWhenPainted) {
  Slider& two = make(rectFromSize(40, 222, 100, 0), 134, sliderOffset(108, 7));
  const platform::Color paper = at(40 + 10, 222 + 4);
  two.setValue(0);  // (0, 0): the first knob comes out at 10
  repaintControl(two);
  EXPECT_EQ(two.knobs().x, 10);
  EXPECT_EQ(two.knobs().x2, 0);
  EXPECT_NE(at(40 + 10 + 4, 222 + 4), paper);  // the knob's bottom-right corner
  two.placeKnobs({12, 0, 40, 0});  // the first knob pushes the second one back
  EXPECT_EQ(two.knobs().x2, 40);    // at the next paint
  repaintControl(two);
  EXPECT_EQ(two.knobs().x, 12);
  EXPECT_EQ(two.knobs().x2, 2);
  EXPECT_EQ(two.getValue(), (2 << 9) | 12);
}

TEST_F(SliderTest, NumbersFitTheirAreas) {
  // A number is drawn at the top-left of its cell and only its area (rows 2 to 10 of the cell, as
  // wide as the slider's digits allow) is copied out: no ink may fall outside it.
  struct Case {
    const char* text;
    std::int32_t width;  // of the area
  };
  const Case cases[] = {{"-99", 15}, {" 99", 15}, {" 00", 15}, {"-50", 15}, {" 100", 21},
                        {"198", 21}, {"005", 21}, {" 100", 22}, {"90", 20}, {"-25", 15}};
  platform::Canvas* dc = platform::createMemoryCanvas(nullptr);
  platform::Image* image = platform::createImage(nullptr, 40, 20);
  platform::selectImage(dc, image);
  prepareCanvas(dc);
  for (const Case& c : cases) {
    for (std::int32_t yy = 0; yy < 20; ++yy)
      for (std::int32_t xx = 0; xx < 40; ++xx) platform::setPixel(dc, xx, yy, skinColor::transparentKey);
    platform::setTextColor(dc, skinColor::outlineBlack);
    drawText(dc, 0, 0, c.text);
    const Rect area{0, 2, c.width, 11};
    for (std::int32_t yy = 0; yy < 20; ++yy)
      for (std::int32_t xx = 0; xx < 40; ++xx)
        if (platform::getPixel(dc, xx, yy) != skinColor::transparentKey) {
          EXPECT_TRUE(area.contains({xx, yy})) << '"' << c.text << "\" ink at " << xx << ", " << yy;
        }
  }
  platform::deleteCanvas(dc);
  platform::deleteImage(image);
}

TEST_F(SliderTest, DraggingPostsOncePerChangingMove) {
  Slider& s = make(rectFromSize(40, 182, 100, 0), 4);  // knob at (40, 182)
  EXPECT_FALSE(move(40, 182));
  EXPECT_EQ(s.statusShown, 1);  // hovering over the knob
  EXPECT_FALSE(route(msg::leftButtonDown, 41, 183, kLeft));  // a press is not consumed
  EXPECT_EQ(s.draggedKnob(), 1);
  EXPECT_TRUE(move(51, 183, kLeft));  // press position plus mouse offset
  EXPECT_EQ(s.knobs().x, 10);
  EXPECT_FALSE(move(51, 190, kLeft));  // only vertical: nothing changes
  EXPECT_TRUE(move(500, 183, kLeft));  // limited to the track
  EXPECT_EQ(s.knobs().x, 100);
  EXPECT_FALSE(move(600, 183, kLeft));
  EXPECT_TRUE(move(0, 183, kLeft));
  EXPECT_EQ(s.knobs().x, 0);
  EXPECT_EQ(commands(), (std::vector<std::int32_t>{2000, 2000, 2000}));
  EXPECT_FALSE(route(msg::leftButtonUp, 0, 183));
  EXPECT_EQ(s.draggedKnob(), 0);
  EXPECT_FALSE(move(30, 183, kLeft));
  EXPECT_EQ(s.knobs().x, 0);
  EXPECT_TRUE(commands().empty());
}

TEST_F(SliderTest, AnyOtherButtonOrKeyEndsTheDrag) {
  for (platform::WParam keys : {kLeft | platform::mouseKey::shift, kLeft | platform::mouseKey::control,
                                kLeft | platform::mouseKey::right, platform::WParam(0)}) {
    Slider& s = make(rectFromSize(40, 20 + 20 * std::int32_t(keys), 100, 0), 4);
    const std::int32_t y = s.track().top;
    route(msg::leftButtonDown, 40, y, kLeft);
    ASSERT_EQ(s.draggedKnob(), 1);
    EXPECT_FALSE(move(60, y, keys)) << keys;
    EXPECT_EQ(s.draggedKnob(), 0);
    EXPECT_FALSE(move(70, y, kLeft));
    EXPECT_EQ(s.knobs().x, 0);
    route(msg::leftButtonUp, 70, y);
  }
  EXPECT_TRUE(commands().empty());
}

TEST_F(SliderTest, TheSecondKnobPushesTheFirst) {
  Slider& s = make(rectFromSize(40, 222, 100, 0), 134, sliderOffset(108, 7));
  s.setValue(30 | (5 << 9));
  repaintControl(s);
  EXPECT_FALSE(route(msg::leftButtonDown, 45, 222, kLeft));  // on the second knob
  EXPECT_EQ(s.draggedKnob(), 2);
  EXPECT_TRUE(move(65, 222, kLeft));
  EXPECT_EQ(s.knobs().x2, 25);
  EXPECT_EQ(s.knobs().x, 35);  // pushed to stay 10 ahead
  EXPECT_FALSE(move(65, 240, kLeft));  // only vertical
  EXPECT_TRUE(move(400, 222, kLeft));
  EXPECT_EQ(s.knobs().x2, 90);  // the first knob needs its room at the end
  EXPECT_EQ(s.knobs().x, 100);
  EXPECT_EQ(commands(), (std::vector<std::int32_t>{2000, 2000}));
  route(msg::leftButtonUp, 400, 222);
  // Where both knobs are under the mouse the second one is taken.
  s.setValue(20 | (15 << 9));  // not painted yet: the knobs overlap
  EXPECT_FALSE(route(msg::leftButtonDown, 57, 222, kLeft));
  EXPECT_EQ(s.draggedKnob(), 2);
}

TEST_F(SliderTest, DoubleClickResetsUnlessTheFlagForbidsIt) {
  Slider& centred = make(rectFromSize(66, 146, 198, 0), 5, sliderOffset(-24, 6));
  Slider& two = make(rectFromSize(40, 222, 100, 0), 134, sliderOffset(108, 7));
  centred.setValue(20);
  two.setValue(50 | (30 << 9));
  EXPECT_FALSE(route(msg::leftButtonDoubleClick, 66 + 30, 146, kLeft));  // beside the knob
  EXPECT_TRUE(route(msg::leftButtonDoubleClick, 66 + 20, 146, kLeft));
  EXPECT_EQ(centred.knobs().x, 99);
  EXPECT_EQ(commands(), (std::vector<std::int32_t>{2000}));
  EXPECT_FALSE(route(msg::leftButtonDoubleClick, 40 + 50, 222, kLeft));
  EXPECT_EQ(two.getValue(), 50 | (30 << 9));
  EXPECT_TRUE(commands().empty());
}

TEST_F(SliderTest, APressBesideTheKnobDoesNothingAndHoverFollowsTheKnob) {
  Slider& s = make(rectFromSize(92, 56, 50, 50), 5);  // pad, knob at (117, 81)
  EXPECT_FALSE(route(msg::leftButtonDown, 122, 81, kLeft));  // one pixel beyond the knob
  EXPECT_EQ(s.draggedKnob(), 0);
  EXPECT_FALSE(move(140, 100, kLeft));
  EXPECT_EQ(s.getValue(), (25 << 7) | 25);
  route(msg::leftButtonUp, 140, 100);
  EXPECT_FALSE(move(121, 85));  // the knob's corner
  EXPECT_EQ(s.statusShown, 1);
  EXPECT_FALSE(move(122, 85));
  EXPECT_EQ(s.statusShown, 0);
  EXPECT_TRUE(commands().empty());
}

TEST_F(SliderTest, AHiddenSliderPaintsPaperOnce) {
  Slider& s = make(rectFromSize(40, 100, 100, 0), 4);
  repaintControl(s);
  EXPECT_NE(at(40, 100), at(40, 110));  // the track
  setEnabled(s, false);
  EXPECT_EQ(s.paintedDisabled, 1);
  paintCycle();
  const platform::Color paper = at(40 + 57, 100 + 82);  // the tile repeats every 57 x 82 pixels
  EXPECT_EQ(at(40, 100), paper);
}

}  // namespace
}  // namespace ondamere::test
