// SPDX-License-Identifier: MIT
// Bitmap buttons, the link and the diagram box.
#include <gtest/gtest.h>

#include "controls_fixture.h"
#include "ui/controls/bitmap_button.h"
#include "ui/controls/diagram_box.h"
#include "ui/controls/link_label.h"
#include "ui/dialog_geometry.h"
#include "ui/dialog_resources.h"
#include "ui/skin_drawing.h"

namespace ondamere::test {
namespace {
namespace msg = platform::msg;
using platform::Color;
using platform::Rect;
using platform::rgb;
constexpr platform::WParam kLeft = platform::mouseKey::left;

class ButtonsTest : public ControlsTest {
 protected:
  std::vector<Color> pixels(const Rect& r) {
    std::vector<Color> p;
    for (std::int32_t y = r.top; y < r.bottom; ++y)
      for (std::int32_t x = r.left; x < r.right; ++x) p.push_back(at(x, y));
    return p;
  }
};

TEST_F(ButtonsTest, TheSameImageTwiceGrowsTheAreaAndPressesByOnePixel) {
  auto& same = *new BitmapButton(surface, rectFromSize(190, 16, 0, 0), 202, 202, 1, "OK");
  auto& two = *new BitmapButton(surface, rectFromSize(244, 26, 0, 0), 200, 201, 191, "Undo");
  auto& meter = *new BitmapButton(surface, rectFromSize(24, 200, 30, 15), 0, 0, 0, "Meter");
  EXPECT_EQ(same.area(), (Rect{190, 16, 228, 54}));  // 37 x 37 and one more
  EXPECT_EQ(same.pressShift(), 1);
  EXPECT_EQ(two.area(), (Rect{244, 26, 269, 43}));  // 25 x 17
  EXPECT_EQ(two.pressShift(), 0);
  EXPECT_EQ(meter.area(), (Rect{24, 200, 55, 216}));
  EXPECT_EQ(meter.normalImage(), nullptr);
  // Only the images' pressed look: the same image moved, or the other image in place.
  paintCycle();
  const auto normal = pixels(same.area());
  ASSERT_TRUE(route(msg::leftButtonDown, 209, 35, kLeft) == false);
  EXPECT_EQ(at(209 + 1, 35 + 1), platform::getPixel(same.normalImage()->dc, 209 - 190, 35 - 16));
  EXPECT_NE(pixels(same.area()), normal);
  route(msg::leftButtonUp, 209, 35);
  EXPECT_EQ(pixels(same.area()), normal);
  route(msg::leftButtonDown, 256, 34, kLeft);
  for (std::int32_t y = 0; y < 17; ++y)
    for (std::int32_t x = 0; x < 25; ++x)
      if (const Color c = platform::getPixel(two.pressedImage()->dc, x, y); c != skinColor::transparentKey) {
        ASSERT_EQ(at(244 + x, 26 + y), c) << x << "," << y;
      }
}

TEST_F(ButtonsTest, StrictHitTestOnTheGrownArea) {
  auto& b = *new BitmapButton(surface, rectFromSize(190, 16, 0, 0), 202, 202, 1, "OK");  // (190, 16, 228, 54)
  struct Case {
    std::int32_t x, y;
    bool fires;
  };
  const Case cases[] = {{190, 30, false}, {191, 30, true}, {227, 30, true}, {228, 30, false},
                        {200, 16, false}, {200, 17, true}, {200, 53, true}, {200, 54, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
    EXPECT_FALSE(route(msg::leftButtonDown, c.x, c.y, kLeft));  // a press is never consumed
    EXPECT_EQ(route(msg::leftButtonUp, c.x, c.y), c.fires);    // the release is, after a press inside
    EXPECT_EQ(commands(), c.fires ? std::vector<std::int32_t>{1} : std::vector<std::int32_t>{});
    EXPECT_EQ(b.state(), c.fires ? BitmapButton::fired : BitmapButton::idle);
  }
}

TEST_F(ButtonsTest, LeavingWhilePressedCancels) {
  auto& b = *new BitmapButton(surface, rectFromSize(190, 16, 0, 0), 202, 202, 1, "Apply the filter");
  paintCycle();
  const auto normal = pixels(b.area());
  EXPECT_FALSE(move(200, 30));
  EXPECT_EQ(b.statusShown, 1);
  route(msg::leftButtonDown, 200, 30, kLeft);
  EXPECT_NE(pixels(b.area()), normal);
  EXPECT_FALSE(move(240, 30, kLeft));  // out: the normal look at once
  EXPECT_EQ(pixels(b.area()), normal);
  EXPECT_EQ(b.statusShown, 0);
  EXPECT_FALSE(move(200, 30, kLeft));  // back in: still cancelled
  EXPECT_FALSE(route(msg::leftButtonUp, 200, 30));
  EXPECT_TRUE(commands().empty());
  EXPECT_EQ(b.state(), BitmapButton::idle);
}

TEST_F(ButtonsTest, AnAreaWithoutImagesOnlyDescribesItself) {
  auto& meter = *new BitmapButton(surface, rectFromSize(24, 200, 30, 15), 0, 0, 0, "Performance Meter");
  const auto before = pixels({0, 190, 100, 240});
  EXPECT_FALSE(move(30, 205));
  EXPECT_EQ(meter.statusShown, 1);
  route(msg::leftButtonDown, 30, 205, kLeft);
  EXPECT_TRUE(route(msg::leftButtonUp, 30, 205));
  EXPECT_TRUE(commands().empty());
  EXPECT_EQ(pixels({0, 190, 100, 240}), before);  // no look to change
  EXPECT_FALSE(move(60, 205));
  EXPECT_EQ(meter.statusShown, 0);
}

TEST_F(ButtonsTest, TheLinkTurnsPurpleAtItsNextPaint) {
  auto& link = *new LinkLabel(surface, {20, 20}, "Visit the home page", 1029, "Visit the home page");
  auto& later = *new BitmapButton(surface, rectFromSize(0, 0, 300, 100), 0, 0, 0, "Behind the link");
  const Rect area = link.area();  // measured when made; painting changes nothing
  paintCycle();
  EXPECT_EQ(link.area(), area);
  EXPECT_GT(area.right, 20 + 60);
  EXPECT_EQ(area.bottom, 20 + 13);
  auto countOf = [&](Color c) {
    int n = 0;
    for (Color p : pixels(area)) n += p == c;
    return n;
  };
  const int blue = countOf(rgb(0, 0, 255));
  EXPECT_GT(blue, area.width());  // the underline at least
  EXPECT_EQ(countOf(rgb(128, 0, 128)), 0);

  platform::setCursor(platform::arrowCursor());
  EXPECT_TRUE(move(30, 25));  // hovering is consumed: later controls see nothing
  EXPECT_EQ(platform::currentCursor(), handCursor());
  EXPECT_EQ(link.statusShown, 1);
  EXPECT_EQ(later.statusShown, 0);
  EXPECT_TRUE(route(msg::leftButtonDown, area.right, area.bottom, kLeft));  // inclusive edges
  EXPECT_TRUE(link.visited());
  EXPECT_EQ(commands(), (std::vector<std::int32_t>{1029}));
  EXPECT_EQ(countOf(rgb(128, 0, 128)), 0);  // the press does not repaint
  paintCycle();
  EXPECT_EQ(countOf(rgb(128, 0, 128)), blue);
  EXPECT_EQ(countOf(rgb(0, 0, 255)), 0);
  EXPECT_FALSE(move(30, 60));
  EXPECT_EQ(link.statusShown, 0);
  EXPECT_EQ(later.statusShown, 1);
}

TEST_F(ButtonsTest, DiagramBoxFrameAndInput) {
  auto& box = *new DiagramBox(surface, rectFromSize(40, 40, 100, 50), "Waveform Diagram");  // (40, 40, 140, 90)
  EXPECT_EQ(box.inputEnabled, 0);
  paintCycle();
  const Color dark = skinColor::etchedDark, light = skinColor::etchedLight;
  struct Pixel {
    std::int32_t x, y;
    Color colour;
  };
  const Pixel frame[] = {
      {40, 40, dark},  {40, 89, dark},  {41, 60, light},  // left edge, white to its right
      {41, 40, dark},  {139, 40, dark}, {70, 41, light},  // top edge, white below
      {140, 40, dark}, {141, 91, light}, {141, 60, light}, // right edge, down to row 91
      {40, 90, dark},  {140, 90, dark}, {140, 91, light},  // bottom edge, one pixel past the right
  };
  for (const Pixel& p : frame) EXPECT_EQ(at(p.x, p.y), p.colour) << p.x << "," << p.y;
  EXPECT_NE(at(140, 92), dark);
  EXPECT_NE(at(141, 90), dark);

  EXPECT_FALSE(move(60, 60));  // input off: not even offered
  EXPECT_EQ(box.statusShown, 0);
  box.inputEnabled = 1;
  EXPECT_TRUE(move(140, 90));
  EXPECT_EQ(box.statusShown, 1);
  EXPECT_FALSE(move(141, 90));
  EXPECT_EQ(box.statusShown, 0);
  EXPECT_FALSE(route(msg::leftButtonDown, 60, 60, kLeft));
}

}  // namespace
}  // namespace ondamere::test
