// SPDX-License-Identifier: MIT
// The portable window system: the queue and its filters, timers, modal loops, the dialog manager's
// keys, the system controls and the headless front end.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/dialog_template.h"
#include "platform/message_box.h"
#include "platform/portable/dialog_template_parser.h"
#include "platform/portable/front_end.h"
#include "platform/portable/headless_front_end.h"
#include "platform/portable/window_types.h"
#include "platform/shell.h"
#include "platform/system_controls.h"
#include "platform/window.h"
#include "platform/headless_session.h"
#include "platform/script_seam.h"

namespace ondamere::platform {
namespace {

constexpr std::uint32_t kPrivateMessage = 0x0500;
std::vector<Message> received;
std::intptr_t recordingProc(Window* w, std::uint32_t m, WParam wp, LParam lp) {
  received.push_back({w, m, wp, lp});
  return 0;
}


constexpr const char* kDialogText = R"(
// a dialog with a drop-down list, an editable box and a hidden button
TEST DIALOGEX 0, 0, 200, 100
STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION
FONT 8, "MS Sans Serif"
BEGIN
  COMBOBOX 10, 10, 10, 80, 100, CBS_DROPDOWNLIST | WS_VSCROLL
  COMBOBOX 11, 10, 40, 80, 100, CBS_DROPDOWN | WS_VSCROLL
  CONTROL "", 12, "BUTTON", BS_PUSHBUTTON | WS_CHILD, 0, 0, 6, 6
END
)";

DialogTemplate testTemplate() {
  std::string error;
  auto t = parseDialogTemplate(kDialogText, &error);
  EXPECT_TRUE(t) << error;
  return t.value_or(DialogTemplate{});
}

TEST(DialogTemplate, ReadsStylesItemsAndPlaces) {
  const DialogTemplate t = testTemplate();
  EXPECT_EQ(t.width, 200);
  EXPECT_EQ(t.style & (style::modalFrame | style::popup | style::caption),
            style::modalFrame | style::popup | style::caption);
  EXPECT_EQ(t.fontFace, "MS Sans Serif");
  ASSERT_EQ(t.items.size(), 3u);
  EXPECT_EQ(t.items[0].id, 10);
  EXPECT_EQ(t.items[0].style & 3, style::comboDropDownList);
  EXPECT_TRUE(t.items[0].style & style::visible);
  EXPECT_EQ(t.items[2].className, "BUTTON");
  EXPECT_FALSE(t.items[2].style & style::visible);  // CONTROL takes its styles as written
  std::string error;
  EXPECT_FALSE(parseDialogTemplate("X DIALOGEX 0, 0, 10\nBEGIN\nEND\n", &error));
  EXPECT_EQ(error.rfind("line 2: expected a comma", 0), 0u) << error;
  EXPECT_FALSE(parseDialogTemplate("X DIALOG 0,0,1,1\nSTYLE WS_NONSENSE\nBEGIN\nEND", &error));
  EXPECT_FALSE(parseDialogTemplate("X DIALOG 0,0,1,1\nBEGIN\nCOMBOBOX 1, 2, 3\nEND", &error));
}

TEST(Queue, PeekWithRemovalTakesOnlyMouseMessagesOfTheWindowAndItsChildren) {
  test::Headless headless;
  received.clear();
  Window* dialog = createDialog(nullptr, testTemplate(), nullptr, recordingProc, 0);
  Window* other = createDialog(nullptr, testTemplate(), nullptr, recordingProc, 0);
  Window* box = dialogItem(dialog, 10);
  ASSERT_TRUE(dialog && other && box);
  postMessage(dialog, kPrivateMessage, 5, 0);
  postMessage(other, msg::leftButtonDown, 1, 0);
  postMessage(dialog, msg::paint, 0, 0);
  postMessage(box, msg::mouseMove, 0, 7);
  postMessage(dialog, msg::leftButtonUp, 0, 8);
  postMessage(dialog, msg::mouseWheel, 0, 9);  // just above the range
  Message m;
  ASSERT_TRUE(peekMessage(m, dialog, msg::firstMouse, msg::lastMouse, Peek::Remove));
  EXPECT_EQ(m.window, box);
  EXPECT_EQ(m.lParam, 7);
  EXPECT_TRUE(isChild(dialog, m.window));
  ASSERT_TRUE(peekMessage(m, dialog, msg::firstMouse, msg::lastMouse, Peek::Remove));
  EXPECT_EQ(m.message, msg::leftButtonUp);
  EXPECT_FALSE(peekMessage(m, dialog, msg::firstMouse, msg::lastMouse, Peek::Remove));
  // What was not taken is still there, in order.
  ASSERT_TRUE(peekMessage(m, nullptr, 0, 0, Peek::Keep));
  EXPECT_EQ(m.message, kPrivateMessage);
  ASSERT_TRUE(peekMessage(m, dialog, kPrivateMessage, kPrivateMessage, Peek::Remove));
  ASSERT_TRUE(peekMessage(m, nullptr, msg::firstMouse, msg::lastMouse, Peek::Remove));
  EXPECT_EQ(m.window, other);
  EXPECT_FALSE(isChild(dialog, other));
  destroyWindow(other);
  destroyWindow(dialog);
  EXPECT_FALSE(peekMessage(m, nullptr, 0, 0, Peek::Remove));  // destroyed windows take their messages along
}

// Ends the dialog on the first timer message, recording what came before.
std::intptr_t timerProc(Window* w, std::uint32_t m, WParam wp, LParam lp) {
  received.push_back({w, m, wp, lp});
  if (m == msg::initDialog) setTimer(w, 1000, 50);
  if (m == msg::timer) {
    killTimer(w, 1000);
    endDialog(w, std::intptr_t(tickCount()));
  }
  return m == msg::paint ? 1 : 0;
}

TEST(Modal, TimerFiresAfterItsPeriodOfScriptTime) {
  test::Headless headless("wait 30\nwait 30\n");
  received.clear();
  const std::uint32_t start = tickCount();
  const std::intptr_t endedAt = dialogBoxIndirect(nullptr, testTemplate(), nullptr, timerProc, 0);
  EXPECT_EQ(std::uint32_t(endedAt) - start, 60u);
  ASSERT_GE(received.size(), 3u);
  EXPECT_EQ(received[0].message, msg::initDialog);
  EXPECT_EQ(received[1].message, msg::paint);  // shown, then painted before the timer
  EXPECT_EQ(received.back().message, msg::timer);
  EXPECT_EQ(received.back().wParam, 1000u);
}

Window* outerDialog = nullptr;
std::intptr_t innerProc(Window* w, std::uint32_t m, WParam wp, LParam) {
  if (m == msg::command && lowWord(wp) == kIdCancel) endDialog(w, 7);
  return 0;
}
std::intptr_t outerProc(Window* w, std::uint32_t m, WParam wp, LParam lp) {
  received.push_back({w, m, wp, lp});
  if (m == msg::initDialog) outerDialog = w;
  if (m == msg::command && lowWord(wp) == 99) {
    DialogTemplate panel;
    panel.style = style::popup | style::border;
    panel.width = panel.height = 20;
    endDialog(w, dialogBoxIndirect(nullptr, panel, w, innerProc, 0) * 10 + (isWindowEnabled(w) ? 1 : 0));
  }
  return 0;
}

TEST(Modal, NestedDialogDisablesItsOwnerAndAPressOnTheOwnerComesAsSetCursorError) {
  test::Headless headless("press left 100 100\nkey escape\n");
  received.clear();
  DialogTemplate t = testTemplate();
  // Start the nested dialog from within the outer one, as the popup panels are.
  struct Starter {
    static std::intptr_t proc(Window* w, std::uint32_t m, WParam wp, LParam lp) {
      if (m == msg::initDialog) postMessage(w, msg::command, 99, 0);
      return outerProc(w, m, wp, lp);
    }
  };
  const std::intptr_t result = dialogBoxIndirect(nullptr, t, nullptr, Starter::proc, 0);
  EXPECT_EQ(result, 71);  // the inner result, and the owner enabled again afterwards
  bool sawError = false;
  for (const Message& m : received)
    if (m.message == msg::setCursor && std::int16_t(lowWord(std::uintptr_t(m.lParam))) == kHitError &&
        highWord(std::uintptr_t(m.lParam)) == msg::leftButtonDown)
      sawError = true;
  EXPECT_TRUE(sawError);
  for (const Message& m : received) EXPECT_NE(m.message, msg::leftButtonDown);  // not delivered while disabled
}

TEST(Modal, EnterAndEscapeBecomeOkAndCancelAndTheScriptEndClosesAsCancelled) {
  test::Headless headless("key enter\nkey escape\n");
  received.clear();
  dialogBoxIndirect(nullptr, testTemplate(), nullptr, recordingProc, 0);
  std::vector<WParam> commands;
  for (const Message& m : received)
    if (m.message == msg::command) commands.push_back(m.wParam);
  // Enter, Escape, then the end of the script asks once more; the dialog ignores all and is ended.
  EXPECT_EQ(commands, (std::vector<WParam>{kIdOk, kIdCancel, kIdCancel}));
}

// A host's window, known by its handle, owns the dialog without showing: the dialog is centred
// on the screen, is the root view, and names the handle for the front end.
TEST(Modal, AHostsWindowOwnsDialogsUnseen) {
  test::Headless headless;
  EXPECT_EQ(hostWindow(0), nullptr);
  Window* host = hostWindow(0x4200001);
  EXPECT_EQ(hostWindow(0x4200001), host);
  DialogTemplate t = testTemplate();
  t.style |= style::center;
  Window* dialog = createDialog(nullptr, t, host, recordingProc, 0);
  ASSERT_TRUE(dialog);
  EXPECT_EQ(parentWindow(dialog), host);
  EXPECT_EQ(rootWindow(), dialog);
  EXPECT_EQ(nativeOwner(dialog), 0x4200001);
  const Rect frame = windowRect(dialog);
  EXPECT_LE(std::abs(frame.left - (1280 - frame.right)), 1);
  EXPECT_LE(std::abs(frame.top - (1024 - frame.bottom)), 1);
  destroyWindow(dialog);
  EXPECT_EQ(nativeOwner(nullptr), 0);
}

TEST(Modal, UnknownTemplateFails) {
  test::Headless headless;
  received.clear();
  EXPECT_EQ(dialogBox(nullptr, "NO_SUCH_DIALOG", nullptr, recordingProc, 0), -1);
}

std::intptr_t focusProc(Window* w, std::uint32_t m, WParam wp, LParam lp) {
  received.push_back({w, m, wp, lp});
  if (m == msg::initDialog) {
    Window* list = dialogItem(w, 10);
    for (const char* text : {"Alighting", "My Home", "Pond"}) comboAdd(list, text);
    comboSelect(list, 0);
    comboAdd(dialogItem(w, 11), "Calm");
  }
  if (m == msg::command && lowWord(wp) == kIdOk) endDialog(w, 1);
  return m == msg::initDialog ? 1 : 0;  // non-zero: the first tab stop takes the focus
}

TEST(SystemControls, DropDownListNotifiesSelectionChangesByKeyAndMouse) {
  // The list box is at (15, 16) to (135, 37); its list opens below it, 15 pixels a row.
  test::Headless headless("key down\nclick left 60 25\nclick left 60 70\nkey enter\n");
  received.clear();
  dialogBoxIndirect(nullptr, testTemplate(), nullptr, focusProc, 0);
  std::vector<std::uint16_t> changes;
  for (const Message& m : received)
    if (m.message == msg::command && highWord(m.wParam) == kComboSelectionChanged) changes.push_back(lowWord(m.wParam));
  EXPECT_EQ(changes, (std::vector<std::uint16_t>{10, 10}));
}

std::string typedText;
std::intptr_t editProc(Window* w, std::uint32_t m, WParam wp, LParam lp) {
  if (m == msg::initDialog) setFocus(dialogItem(w, 11));
  if (m == msg::command && (lowWord(wp) == kIdOk || lowWord(wp) == kIdCancel)) {
    typedText = windowText(dialogItem(w, 11));
    endDialog(w, lowWord(wp));
  }
  return focusProc(w, m == msg::initDialog ? 0 : m, wp, lp);
}

TEST(SystemControls, EditableBoxTakesTypedTextAndEnterIsOk) {
  test::Headless headless("type Calmx\nkey backspace\ntype `\nkey enter\n");
  received.clear();
  EXPECT_EQ(dialogBoxIndirect(nullptr, testTemplate(), nullptr, editProc, 0), kIdOk);
  EXPECT_EQ(typedText, "Calm`");
}

TEST(SystemControls, ClickingTheHiddenButtonTakesTheFocusAndNotifies) {
  test::Headless headless;
  received.clear();
  Window* dialog = createDialog(nullptr, testTemplate(), nullptr, recordingProc, 0);
  Window* button = dialogItem(dialog, 12);
  clickButton(button);
  EXPECT_EQ(focusWindow(), button);
  ASSERT_FALSE(received.empty());
  EXPECT_EQ(received.back().message, msg::command);
  EXPECT_EQ(received.back().wParam, makeWParam(12, kButtonClicked));
  destroyWindow(dialog);
  EXPECT_EQ(focusWindow(), nullptr);
}

TEST(Headless, RecordsBoxesAndOpensAndAnswersFromTheScript) {
  test::Headless headless("screen 800 600\nanswer 2\nwait 0\n");
  received.clear();
  dialogBoxIndirect(nullptr, testTemplate(), nullptr, recordingProc, 0);  // plays the script
  EXPECT_EQ(screenSize(), (Size{800, 600}));
  EXPECT_EQ(showMessageBox({"You are using 800 x 600", "Warning!", MessageIcon::Warning}), 2);
  EXPECT_EQ(showMessageBox({"Not Valid Preset", "Error", MessageIcon::Error}), 1);
  EXPECT_TRUE(shellOpen("https://example.invalid/om.htm"));
  ASSERT_EQ(headless->messageBoxes().size(), 2u);
  EXPECT_EQ(headless->messageBoxes()[0].caption, "Warning!");
  EXPECT_EQ(headless->messageBoxes()[0].icon, MessageIcon::Warning);
  EXPECT_EQ(headless->shellOpens(), (std::vector<std::string>{"https://example.invalid/om.htm"}));
}

TEST(Headless, AScriptThatCannotBeReadOrAPictureThatCannotBeWrittenIsReported) {
  // A folder opens like a file but reads nothing: it must not pass for an empty script.
  const std::string folder = ::testing::TempDir() + "/not-a-script";
  std::filesystem::create_directories(folder);
  const HeadlessScript lent{sizeof(HeadlessScript), folder.c_str(), nullptr, nullptr, nullptr, 0, nullptr};
  installFrontEnd(nullptr);
  ::testing::internal::CaptureStderr();
  attachHeadlessScript(&lent);
  EXPECT_NE(::testing::internal::GetCapturedStderr().find(folder + ": cannot read the script"), std::string::npos);
  attachHeadlessScript(nullptr);
  installFrontEnd(nullptr);

  const std::string missing = ::testing::TempDir() + "/no-such-folder";
  test::Headless headless("shot start\n", missing);
  ::testing::internal::CaptureStderr();
  dialogBoxIndirect(nullptr, testTemplate(), nullptr, recordingProc, 0);
  const std::string said = ::testing::internal::GetCapturedStderr();
  ASSERT_EQ(headless->problems().size(), 1u);
  EXPECT_NE(said.find(headless->problems()[0]), std::string::npos) << said;
  EXPECT_FALSE(std::filesystem::exists(missing));
}

// With the real clock a `wait` takes its time, and a step that comes due while the program is busy
// (peeking at its queue, as a pass does) is played there, not when the loop next waits.
TEST(Headless, TheRealClockPlaysStepsWhenTheyAreDueAlsoWhileBusy) {
  HeadlessFrontEnd::Options options;
  options.virtualClock = false;
  std::vector<std::string> notes;
  options.transcript = [&notes](const std::string& line) { notes.push_back(line); };
  test::Headless headless("wait 40\nkey escape\nwait 30\nkey enter\n", ::testing::TempDir(), options);
  Window* dialog = createDialog(nullptr, testTemplate(), nullptr, recordingProc, 0);
  const std::uint32_t start = tickCount();
  EXPECT_TRUE(headless->waitForInput(std::nullopt));  // sleeps through the wait, plays the escape
  EXPECT_GE(tickCount() - start, 40u);
  Message m;
  ASSERT_TRUE(peekMessage(m, nullptr, msg::keyDown, msg::keyDown, Peek::Remove));
  EXPECT_EQ(m.wParam, key::escape);
  bool enter = false;
  while (!enter && tickCount() - start < 10000)
    enter = peekMessage(m, nullptr, msg::keyDown, msg::keyDown, Peek::Remove) && m.wParam == key::enter;
  EXPECT_TRUE(enter);
  EXPECT_GE(tickCount() - start, 70u);
  EXPECT_TRUE(headless->finished());
  ASSERT_EQ(notes.size(), 4u);
  for (int line = 1; line <= 4; ++line) EXPECT_EQ(notes[line - 1].rfind("step " + std::to_string(line) + " ", 0), 0u);
  EXPECT_GE(std::stoi(notes[3].substr(7)), 70) << notes[3];
  destroyWindow(dialog);
}

TEST(Headless, ScriptErrorsNameTheirLine) {
  std::string error;
  EXPECT_FALSE(parseScript("move 1 2\nclick sideways 1 2\n", &error));
  EXPECT_EQ(error.rfind("line 2", 0), 0u);
  EXPECT_FALSE(parseScript("shot ../escape\n", &error));
  EXPECT_FALSE(parseScript("wait -5\n", &error));
  const auto steps = parseScript("click left 3 4 shift\n# comment\ntype a # b\n");
  ASSERT_TRUE(steps);
  ASSERT_EQ(steps->size(), 3u);  // a click is a press and a release
  EXPECT_EQ((*steps)[0].message, msg::leftButtonDown);
  EXPECT_EQ((*steps)[1].keys, mouseKey::shift);
  EXPECT_EQ((*steps)[2].text, "a # b");
}

}  // namespace
}  // namespace ondamere::platform
