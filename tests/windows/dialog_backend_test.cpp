// SPDX-License-Identifier: MIT
// The Windows dialog backend in real windows under Wine, driven by the script player: owners, the
// thunk's exception firewall, timers, message boxes and the system's colour dialog.
#include <windows.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/colour_chooser.h"
#include "platform/dialog_template.h"
#include "platform/message_box.h"
#include "platform/module.h"
#include "platform/win32/player/script_player.h"
#include "platform/window.h"

namespace ondamere::platform {
namespace {

// A small dialog whose procedure is a function of the test; it ends on Escape (cancel) with 2.
std::function<std::intptr_t(Window*, std::uint32_t, WParam, LParam)> handler;

std::intptr_t testProc(Window* window, std::uint32_t message, WParam wParam, LParam lParam) {
  if (handler && handler(window, message, wParam, lParam)) return 1;
  if (message == msg::command && lowWord(wParam) == kIdCancel) {
    endDialog(window, 2);
    return 1;
  }
  return message == msg::initDialog;
}

std::intptr_t runTestDialog(Window* owner = nullptr) {
  DialogTemplate t;
  t.style = style::popup | style::border | style::modalFrame;
  t.width = 100;
  t.height = 60;
  return dialogBoxIndirect(thisModule(), t, owner, testProc, 0);
}

struct Played {
  std::vector<std::string> transcript;
  std::vector<std::string> problems;
  bool finished = false;
};

// Runs the test dialog under a script; the script ends with Escape unless it ends the dialog itself.
std::intptr_t play(const std::string& script, Played& played, Window* owner = nullptr, bool virtualClock = true) {
  auto steps = parseScript(script);
  EXPECT_TRUE(steps);
  ScriptPlayer::Options options;
  options.virtualClock = virtualClock;
  options.transcript = [&](const std::string& line) { played.transcript.push_back(line); };
  ScriptPlayer player(scriptSeam(), steps ? *steps : std::vector<ScriptStep>{}, options);
  const std::intptr_t result = runTestDialog(owner);
  played.problems = player.problems();
  played.finished = player.finished();
  return result;
}

class DialogBackend : public testing::Test {
 protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display: tests/windows/run.sh provides one";
  }
  void TearDown() override { handler = nullptr; }
};

TEST_F(DialogBackend, TheHostWindowOwnsTheDialogAndNoHostMeansTheDesktop) {
  HWND host = CreateWindowExA(0, "STATIC", "host", WS_POPUP | WS_VISIBLE, 100, 100, 300, 200, nullptr, nullptr,
                              nullptr, nullptr);
  ASSERT_TRUE(host);
  std::vector<HWND> owners;
  handler = [&](Window* window, std::uint32_t message, WParam, LParam) {
    if (message == msg::initDialog) {
      owners.push_back(GetWindow(reinterpret_cast<HWND>(window), GW_OWNER));
      postMessage(window, msg::command, kIdCancel, 0);
    }
    return false;
  };
  EXPECT_EQ(runTestDialog(reinterpret_cast<Window*>(host)), 2);
  EXPECT_EQ(runTestDialog(nullptr), 2);
  EXPECT_EQ(owners, (std::vector<HWND>{host, nullptr}));
  DestroyWindow(host);
}

TEST_F(DialogBackend, AnExceptionInAProcedureEndsTheDialogAndComesBackInOurFrames) {
  handler = [](Window*, std::uint32_t message, WParam, LParam) -> bool {
    if (message == msg::initDialog) throw std::runtime_error("from the procedure");
    return false;
  };
  EXPECT_THROW(runTestDialog(), std::runtime_error);
  handler = nullptr;
  Played played;
  EXPECT_EQ(play("key escape\n", played), 2);  // the backend still runs dialogs afterwards
}

// The system's timer in real time, and the noted one of a scripted run in the virtual clock's.
TEST_F(DialogBackend, TheTimerStopsWhenKilled) {
  for (const bool virtualClock : {false, true}) {
    int ticks = 0;
    std::uint32_t setAt = 0, tickAt = 0;
    handler = [&](Window* window, std::uint32_t message, WParam wParam, LParam) {
      if (message == msg::initDialog) {
        setAt = tickCount();
        EXPECT_TRUE(setTimer(window, 1000, 50));
      }
      if (message == msg::timer && wParam == 1000) {
        ++ticks;
        tickAt = tickCount();
        EXPECT_TRUE(killTimer(window, 1000));
      }
      return message == msg::timer;
    };
    Played played;
    play("wait 400\n", played, nullptr, virtualClock);  // eight periods
    EXPECT_EQ(ticks, 1) << (virtualClock ? "virtual" : "real") << " clock";
    EXPECT_GE(tickAt - setAt, 50u) << (virtualClock ? "virtual" : "real") << " clock";
  }
}

TEST_F(DialogBackend, MessageBoxesAndTheColourDialogAreAnsweredByTheScript) {
  int box = 0;
  std::vector<std::optional<ColourComponents>> colours;
  handler = [&](Window* window, std::uint32_t message, WParam, LParam) {
    if (message != msg::leftButtonUp) return false;
    box = showMessageBox({"Not Valid Preset", "Error", MessageIcon::Error, window});
    colours.push_back(chooseColour({{1, 2, 3}, window}));
    colours.push_back(chooseColour({{250, 128, 0}, window}));
    endDialog(window, 1);
    return true;
  };
  Played played;
  EXPECT_EQ(play("answer 2\ncolour 10 20 30\ncolour cancel\nclick left 20 20\n", played), 1);
  EXPECT_TRUE(played.finished);
  EXPECT_TRUE(played.problems.empty());
  EXPECT_EQ(box, 2);
  EXPECT_EQ(colours, (std::vector<std::optional<ColourComponents>>{ColourComponents{10, 20, 30}, std::nullopt}));
  EXPECT_EQ(played.transcript, (std::vector<std::string>{"message-box error \"Error\" \"Not Valid Preset\" -> 2",
                                                         "colour-chooser 1 2 3 -> 10 20 30",
                                                         "colour-chooser 250 128 0 -> cancel"}));
}

}  // namespace
}  // namespace ondamere::platform
