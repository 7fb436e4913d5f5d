// SPDX-License-Identifier: MIT
// Double-clicks made by the portable window system, and the key state of mouse messages.
#include <gtest/gtest.h>

#include <vector>

#include "platform/dialog_template.h"
#include "platform/headless_session.h"
#include "platform/double_click.h"
#include "platform/window.h"

namespace ondamere::platform {
namespace {

TEST(DoubleClicks, SecondPressOfTheSameButtonNearbyAndInTime) {
  const Window* a = reinterpret_cast<const Window*>(0x1000);
  const Window* b = reinterpret_cast<const Window*>(0x2000);
  struct Case {
    const char* what;
    std::uint32_t message;
    const Window* window;
    Point at;
    std::uint32_t time;
    std::uint32_t delivered;  // for the second press
  };
  const Case cases[] = {
      {"same place", msg::leftButtonDown, a, {100, 100}, 10, msg::leftButtonDoubleClick},
      {"499 ms later", msg::leftButtonDown, a, {100, 100}, 499, msg::leftButtonDoubleClick},
      {"500 ms later", msg::leftButtonDown, a, {100, 100}, 500, msg::leftButtonDown},
      {"2 pixels away on both axes", msg::leftButtonDown, a, {98, 102}, 10, msg::leftButtonDoubleClick},
      {"3 pixels right", msg::leftButtonDown, a, {103, 100}, 10, msg::leftButtonDown},
      {"3 pixels up", msg::leftButtonDown, a, {100, 97}, 10, msg::leftButtonDown},
      {"another window", msg::leftButtonDown, b, {100, 100}, 10, msg::leftButtonDown},
      {"another button", msg::rightButtonDown, a, {100, 100}, 10, msg::rightButtonDown},
  };
  for (const Case& c : cases) {
    DoubleClicks clicks;
    EXPECT_EQ(clicks.classify(msg::leftButtonDown, a, {100, 100}, 0), msg::leftButtonDown) << c.what;
    EXPECT_EQ(clicks.classify(msg::leftButtonUp, a, {100, 100}, 5), msg::leftButtonUp) << c.what;
    EXPECT_EQ(clicks.classify(msg::mouseMove, a, {140, 100}, 6), msg::mouseMove) << c.what;  // moves do not matter
    EXPECT_EQ(clicks.classify(c.message, c.window, c.at, c.time), c.delivered) << c.what;
  }
  DoubleClicks clicks;  // every button; the third press starts again; the clock may wrap
  EXPECT_EQ(clicks.classify(msg::middleButtonDown, a, {5, 5}, 0xFFFFFF00u), msg::middleButtonDown);
  EXPECT_EQ(clicks.classify(msg::middleButtonDown, a, {5, 5}, 0x10u), msg::middleButtonDoubleClick);
  EXPECT_EQ(clicks.classify(msg::middleButtonDown, a, {5, 5}, 0x20u), msg::middleButtonDown);
  EXPECT_EQ(clicks.classify(msg::leftButtonDoubleClick, a, {5, 5}, 0x30u), msg::leftButtonDoubleClick);
  EXPECT_EQ(clicks.classify(msg::middleButtonDown, a, {5, 5}, 0x40u), msg::middleButtonDown);
  clicks.forget(a);  // destroyed: another window may come at its address
  EXPECT_EQ(clicks.classify(msg::middleButtonDown, a, {5, 5}, 0x50u), msg::middleButtonDown);
}

std::vector<Message> mouse;
std::intptr_t mouseProc(Window* w, std::uint32_t m, WParam wp, LParam lp) {
  if (m >= msg::firstMouse && m <= msg::lastMouse) mouse.push_back({nullptr, m, wp, lp});
  if (m == msg::command && lowWord(wp) == kIdCancel) {
    mouse.push_back({nullptr, m, 0, 0});
    endDialog(w, 0);
  }
  return 0;
}

TEST(DoubleClicks, ScriptedClicksArriveAsWindowsDeliversThem) {
  test::Headless headless(
      "click left 50 50\n"
      "click left 51 52\n"        // the double-click
      "click left 51 52\n"        // a new sequence
      "wait 500\n"
      "click left 51 52\n"        // too late
      "press right 51 52\n"
      "release right 51 52\n"
      "click left 51 52 shift\n"  // the right press came between
      "click left 51 52 shift\n"
      "move 60 60\n"
      "press left 60 60\n"
      "move 61 61 ctrl\n"
      "press right 61 61\n"
      "move 62 62\n"
      "key escape\n");
  mouse.clear();
  DialogTemplate t;
  t.style = style::popup;
  t.width = t.height = 100;
  dialogBoxIndirect(nullptr, t, nullptr, mouseProc, 0);
  using M = std::pair<std::uint32_t, WParam>;
  std::vector<M> seen;
  for (const Message& m : mouse)
    if (m.message != msg::mouseMove || m.wParam != 0 || seen.empty() || seen.back().first != msg::mouseMove)
      seen.push_back({m.message, m.wParam});
  const WParam left = mouseKey::left, right = mouseKey::right, shift = mouseKey::shift, ctrl = mouseKey::control;
  const std::vector<M> expected = {
      {msg::leftButtonDown, left},          {msg::leftButtonUp, 0},
      {msg::leftButtonDoubleClick, left},   {msg::leftButtonUp, 0},
      {msg::leftButtonDown, left},          {msg::leftButtonUp, 0},
      {msg::leftButtonDown, left},          {msg::leftButtonUp, 0},
      {msg::rightButtonDown, right},        {msg::rightButtonUp, 0},
      {msg::leftButtonDown, left | shift},  {msg::leftButtonUp, shift},
      {msg::leftButtonDoubleClick, left | shift}, {msg::leftButtonUp, shift},
      {msg::mouseMove, 0},
      {msg::leftButtonDown, left},          {msg::mouseMove, left | ctrl},
      {msg::rightButtonDown, left | right}, {msg::mouseMove, left | right},
      {msg::command, 0},
  };
  ASSERT_EQ(seen.size(), expected.size());
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].first, expected[i].first) << i;
    EXPECT_EQ(seen[i].second, expected[i].second) << i;
  }
}

}  // namespace
}  // namespace ondamere::platform
