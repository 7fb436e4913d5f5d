// SPDX-License-Identifier: MIT
// The random generators writing into real controls: the knob fields and selector values, as they
// come, from the random button of the main dialog's place.
#include <gtest/gtest.h>

#include <deque>
#include <map>

#include "controls_fixture.h"
#include "presets/random_settings.h"
#include "ui/control_fields.h"
#include "ui/controls/bitmap_button.h"
#include "ui/controls/slider.h"
#include "ui/controls/strip_selector.h"
#include "ui/dialog_geometry.h"

namespace ondamere::test {
namespace {
namespace msg = platform::msg;

TEST_F(ControlsTest, RandomDrawsLandInTheControlsFieldsUnlimited) {
  std::map<ParamIndex, Control*> bound;
  auto* view = new Slider(surface, 121, rectFromSize(30, 40, 0, 100), 4, sliderOffset(0, 0), "", sliderOffset(0, 0),
                          "View Angle", 2000);
  auto* pad = new Slider(surface, 121, rectFromSize(92, 56, 50, 50), 5, sliderOffset(0, 0), "", sliderOffset(0, 0),
                         "Lighting Control", 2000);
  auto* bright = new Slider(surface, 121, rectFromSize(40, 222, 100, 0), 134, sliderOffset(0, 0), "",
                            sliderOffset(0, 0), "Brightness Correction", 2000);
  auto* eye = new StripSelector(surface, {587, 62, 0, 0}, 217, 0x80008000, "", 0, -3, "Wave Visibility", 2000, 8);
  auto* spirality = new StripSelector(surface, {618, 80, 0, 0}, 216, 0x80008000, "", 0, -9, "Spirality", 2000, 0);
  auto* random = new BitmapButton(surface, rectFromSize(641, 432, 0, 0), 211, 211, 196, "Random Settings Generator");
  bound = {{viewAngle, view}, {lighting, pad},       {brightness, bright},
           {wave1Visibility, eye}, {wave1Spirality, spirality}, {refraction, random}};  // a button has no knob
  eye->movableValue() = 2;

  EXPECT_FALSE(route(msg::leftButtonDown, 653, 444, platform::mouseKey::left));
  EXPECT_TRUE(route(msg::leftButtonUp, 653, 444));
  const std::vector<std::int32_t> posted = commands();
  ASSERT_EQ(posted, (std::vector<std::int32_t>{196}));

  // Wave-I's group (its spirality draw is exactly 50; Wave-II has no eye, so it counts as
  // hidden), the view angle, the refraction and the light.
  std::deque<std::int32_t> raws{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16384, 0,
                                32767, 32767, 32767, 16384, 32767, 32767, 0};
  ControlFieldsOf fields([&bound](ParamIndex p) { return bound.count(p) ? bound[p] : nullptr; });
  EXPECT_TRUE(drawRandomCommand(posted[0], fields, [&raws] {
    const std::int32_t r = raws.front();
    raws.pop_front();
    return r;
  }));
  EXPECT_TRUE(raws.empty());
  EXPECT_EQ(spirality->value(), 10);  // above the selector's maximum 9, written as it is
  EXPECT_EQ(view->knobs().y, 90);
  EXPECT_EQ(pad->knobs().x, 50);
  EXPECT_EQ(pad->knobs().y, 25);
  EXPECT_EQ(bright->knobs().x, 100);
  EXPECT_EQ(bright->knobs().x2, 15);        // 50 is above the cap 25
  EXPECT_EQ(random->area().left, 641);  // the refraction's draw found no knob
  EXPECT_EQ(fields.field(wave2Visibility, ControlField::value), 0);  // no control: hidden
  paintCycle();                     // a spirality of 10 draws nothing, harmlessly
}

}  // namespace
}  // namespace ondamere::test
