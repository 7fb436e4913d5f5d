// SPDX-License-Identifier: MIT
// Strip selectors as the main dialog makes them: toggles, check boxes and the waveshape grid.
#include <gtest/gtest.h>

#include "selector_fixture.h"
#include "ui/controls/strip_selector.h"
#include "ui/skin_bitmap.h"
#include "ui/skin_drawing.h"

namespace ondamere::test {
namespace {
namespace msg = platform::msg;
using platform::rgb;

constexpr std::uint32_t kShapeImage = 0x801A8068;  // no such bitmap: a blank 104 x 26 image

class StripSelectors : public SelectorWindow {
 protected:
  StripSelector* eye() {
    return new StripSelector(surface, {587, 62, 0, 0}, 217, labelAt(18, 0), "", 0, -3, "Wave Visibility", 2000, 8);
  }
  StripSelector* maskBox() {
    return new StripSelector(surface, {567, 32, 50, 15}, 128, labelAt(18, 0), "Mask", 0, -3, "Transparency Mask",
                             2000, 0);
  }
  StripSelector* shapes(std::int32_t x = 582) {
    return new StripSelector(surface, {x, 82, 26, 26}, kShapeImage, labelAt(6, 16), "", 0, 3, "Waveshape selector",
                             300, StripSelector::kGridStyle);
  }
  // Four distinct cells in the shared shape image, so that a copied cell tells its value.
  void paintCells(StripSelector& s) {
    for (int v = 0; v < 4; ++v)
      for (int y = 0; y < 26; ++y)
        for (int x = 0; x < 26; ++x) platform::setPixel(s.image()->dc, v * 26 + x, y, rgb(40 * v, x, y));
  }
};

TEST_F(StripSelectors, ConstructionFromTheDialogsArguments) {
  start();
  StripSelector* e = eye();
  EXPECT_EQ(e->frame(), (platform::Rect{587, 62, 603, 78}));  // side = the image's height, 16
  EXPECT_EQ(e->maximum(), 3);
  EXPECT_EQ(e->pressLook(), 1);
  EXPECT_EQ(e->labelDx(), 18);
  EXPECT_EQ(e->labelDy(), 0);
  StripSelector* m = maskBox();
  EXPECT_EQ(m->hiddenArea(), (platform::Rect{567, 32, 617, 47}));  // width and height taken as such
  EXPECT_EQ(m->frame(), (platform::Rect{567, 32, 580, 45}));
  StripSelector* g = shapes();
  EXPECT_EQ(g->frame(), (platform::Rect{582, 82, 608, 108}));
  EXPECT_EQ(g->image()->width, 104);
  EXPECT_EQ(g->image()->height, 26);
  EXPECT_EQ(g->maximum(), 3);
  EXPECT_EQ(g->pressLook(), 0);  // a positive maximum argument: no press look
  EXPECT_EQ(g->labelDx(), 6);
  EXPECT_EQ(g->labelDy(), 16);
  StripSelector* longLabel = new StripSelector(surface, {0, 0, 0, 0}, 128, labelAt(0, 0), std::string(60, 'x'), 0,
                                               -3, "", 1, 0);
  EXPECT_EQ(longLabel->label().size(), 39u);
  g->setValue(7);
  EXPECT_EQ(g->getValue(), 3);
  g->setValue(-1);
  EXPECT_EQ(g->getValue(), 0);
}

// One toggle driven by a list of messages: the value after each, whether it was consumed, and
// the commands posted.
TEST_F(StripSelectors, ToggleStepsThroughItsStates) {
  start();
  StripSelector* box = maskBox();
  struct Step {
    std::uint32_t message;
    std::int32_t x, y;
    std::int32_t value;
    bool consumed;
    std::vector<std::int32_t> posted;
  };
  const Step steps[] = {
      {msg::leftButtonDown, 570, 35, 1, true, {}},           // the pressed look, no command yet
      {msg::leftButtonUp, 570, 35, 2, true, {2000}},         // on
      {msg::leftButtonDown, 579, 44, 3, true, {}},           // the frame's far corner is inside
      {msg::leftButtonUp, 579, 44, 0, true, {2000}},         // wraps to off
      {msg::leftButtonDown, 570, 35, 1, true, {}},
      {msg::mouseMove, 590, 35, 0, false, {}},               // left with the button held: back to rest
      {msg::leftButtonUp, 590, 35, 0, false, {}},
      {msg::leftButtonDown, 570, 35, 1, true, {}},           // a double-click: press, release,
      {msg::leftButtonUp, 570, 35, 2, true, {2000}},
      {msg::leftButtonDoubleClick, 570, 35, 2, false, {}},   // the second press is ignored
      {msg::leftButtonUp, 570, 35, 2, false, {}},            // and its release finds an even value
      {msg::rightButtonDown, 570, 35, 1, true, {}},          // the right button steps back
      {msg::rightButtonUp, 570, 35, 0, true, {2000}},
      {msg::rightButtonDown, 570, 35, 3, true, {}},          // from 0: the last state's pressed look
      {msg::rightButtonUp, 570, 35, 2, true, {2000}},
      {msg::mouseMove, 570, 35, 2, false, {}},               // hovering is not consumed
  };
  for (const Step& s : steps) {
    SCOPED_TRACE("message " + std::to_string(s.message) + " at " + std::to_string(s.x) + "," + std::to_string(s.y));
    EXPECT_EQ(route(s.message, s.x, s.y), s.consumed);
    EXPECT_EQ(box->value(), s.value);
    EXPECT_EQ(commands(), s.posted);
  }
}

TEST_F(StripSelectors, AStripWithoutPressLookPostsOnThePress) {
  start();
  auto* plain = new StripSelector(surface, {10, 10, 0, 0}, 128, labelAt(0, 0), "", 0, 3, "", 7, 0);
  EXPECT_TRUE(route(msg::leftButtonDown, 12, 12));
  EXPECT_EQ(plain->value(), 1);
  EXPECT_EQ(commands(), (std::vector<std::int32_t>{7}));
  EXPECT_FALSE(route(msg::leftButtonUp, 12, 12));
  EXPECT_TRUE(route(msg::rightButtonDown, 12, 12));
  EXPECT_TRUE(route(msg::rightButtonDown, 12, 12));
  EXPECT_EQ(plain->value(), 3);  // below 0 wraps to the maximum
  EXPECT_EQ(commands(), (std::vector<std::int32_t>{7, 7}));
}

TEST_F(StripSelectors, PaintsTheFrameOfItsValue) {
  start();
  StripSelector* e = eye();
  StripSelector* box = maskBox();
  e->movableValue() = 2;
  box->movableValue() = 2;
  ui->beginPaint();
  ui->paintAll();
  ui->endPaint();
  SkinBitmap paper(nullptr, nullptr, 117), eyes(platform::thisModule(), nullptr, 217),
      boxes(platform::thisModule(), nullptr, 128);
  SkinBitmap& tilePaper = *surface.background;
  int fromImage = 0;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const platform::Color image = platform::getPixel(eyes.dc, 32 + x, y);
      const platform::Color under = platform::getPixel(tilePaper.dc, (587 + x) % tilePaper.width, (62 + y) % tilePaper.height);
      // White is transparent over the paper.
      EXPECT_EQ(at(587 + x, 62 + y), image == skinColor::transparentKey ? under : image) << x << "," << y;
      fromImage += image != skinColor::transparentKey;
    }
  EXPECT_GT(fromImage, 20);
  for (int y = 0; y < 13; ++y)
    for (int x = 0; x < 13; ++x) EXPECT_EQ(at(567 + x, 32 + y), platform::getPixel(boxes.dc, 26 + x, y));  // opaque
  bool labelDrawn = false;
  for (int y = 32; y < 45; ++y)
    for (int x = 585; x < 610; ++x) labelDrawn |= at(x, y) == rgb(0, 0, 0);
  EXPECT_TRUE(labelDrawn);  // "Mask" at (567 + 18, 32)
}

TEST_F(StripSelectors, AValuePastTheStripDrawsNothing) {
  start();
  auto* spirality =
      new StripSelector(surface, {618, 80, 0, 0}, 216, labelAt(18, 0), "x", 0, -9, "Spirality Multiplier", 2000, 0);
  ui->beginPaint();
  ui->paintAll();
  ui->endPaint();
  std::vector<platform::Color> before;
  for (int y = 80; y < 93; ++y)
    for (int x = 618; x < 650; ++x) before.push_back(at(x, y));
  spirality->movableValue() = 10;  // a generator's draw of 50: (10 + 1) * 13 > 130
  repaintControl(*spirality);
  std::vector<platform::Color> after;
  for (int y = 80; y < 93; ++y)
    for (int x = 618; x < 650; ++x) after.push_back(at(x, y));
  EXPECT_EQ(after, before);
  spirality->movableValue() = 3;
  repaintControl(*spirality);
  std::vector<platform::Color> spiral;
  for (int y = 80; y < 93; ++y)
    for (int x = 618; x < 650; ++x) spiral.push_back(at(x, y));
  EXPECT_NE(spiral, before);
}

TEST_F(StripSelectors, AHiddenSelectorCoversItsAreaWithPaper) {
  start();
  StripSelector* box = maskBox();
  box->movableValue() = 2;
  repaintControl(*box);
  setEnabled(*box, false);
  const SkinBitmap& paper = *surface.background;
  for (int y = 32; y < 47; y += 3)
    for (int x = 567; x < 617; x += 5)
      EXPECT_EQ(at(x, y), platform::getPixel(paper.dc, x % paper.width, y % paper.height));
}

TEST_F(StripSelectors, GridPaintsTheCellOfItsValue) {
  start();
  StripSelector* g = shapes();
  paintCells(*g);
  g->movableValue() = 2;
  repaintControl(*g);
  EXPECT_EQ(at(582, 82), rgb(80, 0, 0));
  EXPECT_EQ(at(607, 107), rgb(80, 25, 25));
}

TEST_F(StripSelectors, RightClickOnTheGridPostsTheNextCommandAndIsNotConsumed) {
  start();
  StripSelector* first = shapes();
  StripSelector* second = new StripSelector(surface, {682, 82, 26, 26}, kShapeImage, labelAt(6, 16), "", 0, 3,
                                            "Waveshape selector", 302, StripSelector::kGridStyle);
  first->movableValue() = second->movableValue() = 1;
  EXPECT_FALSE(route(msg::rightButtonDown, 590, 90));
  EXPECT_FALSE(route(msg::rightButtonDown, 690, 90));
  EXPECT_EQ(commands(), (std::vector<std::int32_t>{301, 303}));
  EXPECT_EQ(first->value(), 1);
  EXPECT_EQ(second->value(), 1);
}

// The popup grid of the selector at (582, 82): its client area is x 383 to 580, y 31 to 80 of the
// dialog. Each case clicks once in the open panel (dialog pixels) and expects the value.
TEST_F(StripSelectors, PopupGridChoices) {
  struct Case {
    const char* script;
    std::int32_t value;  // -1: unchanged (was 1), not consumed, nothing posted
  };
  const Case cases[] = {
      {"click left 383 31\n", -1},    // the panel's top-left pixel: position 0, no choice
      {"click left 384 31\n", 0},     // x 1: column 0
      {"click left 480 50\n", 2},     // panel (97, 19): the third icon
      {"click left 523 71\n", 2},     // panel (140, 40): still the third icon
      {"click left 524 40\n", 3},     // panel (141, 9): column 3
      {"click left 568 40\n", 3},     // panel (185, 9): column 4, limited to 3
      {"click left 390 72\n", 3},     // panel (7, 41): row 1, limited to 3
      {"click left 580 80\n", 3},     // the last pixel of the panel
      {"click left 381 50\n", -1},    // beside the panel and its border: closed by the dialog
      {"click left 400 83\n", -1},    // below it (and its border)
      {"press right 450 50\n", -1},   // the right button closes it
      {"key escape\n", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    start(c.script);
    StripSelector* g = shapes();
    paintCells(*g);
    g->movableValue() = 1;
    const bool consumed = route(msg::leftButtonDown, 590, 90);
    EXPECT_EQ(consumed, c.value >= 0);
    EXPECT_EQ(g->value(), c.value >= 0 ? c.value : 1);
    EXPECT_EQ(commands(), c.value >= 0 ? std::vector<std::int32_t>{300} : std::vector<std::int32_t>{});
    EXPECT_EQ(openPopup(), nullptr);
    if (c.value >= 0) {
      EXPECT_EQ(at(582, 82), rgb(std::uint8_t(40 * c.value), 0, 0));  // repainted
    }
    TearDown();
    window = nullptr;
  }
}

}  // namespace
}  // namespace ondamere::test
