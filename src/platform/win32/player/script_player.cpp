// SPDX-License-Identifier: MIT
// The Windows script player: the steps of a script as posted window messages, pictures read back
// from the windows' device contexts. Mouse input follows the portable backend's rules (a set-cursor
// message, then the mouse message at the target's client position; a window made inactive by a
// modal one gets only the set-cursor message with the error hit code).
#include "platform/win32/player/script_player.h"

#include <algorithm>
#include <cstring>

#include "platform/message_box_backend.h"
#include "platform/win32/handles.h"

namespace ondamere::platform {
namespace {

constexpr UINT kTickMilliseconds = 10;
ScriptPlayer* current = nullptr;  // the player that plays now

bool isDialog(HWND w) {
  char name[16] = {};
  GetClassNameA(w, name, sizeof name);
  return std::strcmp(name, "#32770") == 0;
}

// This thread's visible top-level windows, the topmost first.
std::vector<HWND> topLevels() {
  std::vector<HWND> windows;
  const DWORD thread = GetCurrentThreadId();
  for (HWND w = GetTopWindow(nullptr); w; w = GetWindow(w, GW_HWNDNEXT))
    if (IsWindowVisible(w) && GetWindowThreadProcessId(w, nullptr) == thread) windows.push_back(w);
  return windows;
}

// A dialog of this thread that is made but not shown yet: a modal loop shows its dialog only
// when its queue first runs empty, which the player's timer may see before.
BOOL CALLBACK noteHiddenDialog(HWND w, LPARAM found) {
  if (isDialog(w) && !IsWindowVisible(w)) *reinterpret_cast<bool*>(found) = true;
  return TRUE;
}
bool dialogAboutToShow() {
  bool found = false;
  EnumThreadWindows(GetCurrentThreadId(), noteHiddenDialog, LPARAM(&found));
  return found;
}

// The bottom-most open dialog, whose client pixels the script's positions are.
HWND rootDialog() {
  const std::vector<HWND> windows = topLevels();
  for (auto w = windows.rbegin(); w != windows.rend(); ++w)
    if (isDialog(*w)) return *w;
  return nullptr;
}

// The topmost dialog that takes input.
HWND activeDialog() {
  for (HWND w : topLevels())
    if (isDialog(w) && IsWindowEnabled(w)) return w;
  return nullptr;
}

HWND hitTest(POINT screen) {
  for (HWND top : topLevels()) {
    RECT frame{};
    if (!GetWindowRect(top, &frame) || !PtInRect(&frame, screen)) continue;
    POINT client = screen;
    ScreenToClient(top, &client);
    HWND child = ChildWindowFromPointEx(top, client, CWP_SKIPINVISIBLE);
    return child ? child : top;
  }
  return nullptr;
}

void postMouse(HWND root, UINT message, Point position, WPARAM keys, DoubleClicks& doubleClicks, std::uint32_t now) {
  POINT screen{position.x, position.y};
  ClientToScreen(root, &screen);
  HWND captured = GetCapture();
  HWND target = captured ? captured : hitTest(screen);
  if (!target) return;
  HWND top = GetAncestor(target, GA_ROOT);
  if (!captured && (!IsWindowEnabled(top) || !IsWindowEnabled(target))) {
    HWND hit = IsWindowEnabled(top) ? target : top;
    SendMessageA(hit, WM_SETCURSOR, WPARAM(hit), MAKELPARAM(WORD(HTERROR), WORD(message)));
    return;
  }
  SendMessageA(target, WM_SETCURSOR, WPARAM(target), MAKELPARAM(HTCLIENT, WORD(message)));
  if (!IsWindow(target)) return;
  // Posted presses are not made into double-clicks by the system, as real ones are.
  message = doubleClicks.classify(message, windowOf(target), {screen.x, screen.y}, now);
  POINT client = screen;
  ScreenToClient(target, &client);
  PostMessageA(target, message, keys, MAKELPARAM(WORD(client.x), WORD(client.y)));
}

HWND keyTarget() {
  HWND dialog = activeDialog();
  HWND focus = GetFocus();
  return focus && GetAncestor(focus, GA_ROOT) == dialog ? focus : dialog;
}

// A picture being composed: a 32-bit image and which of its pixels the system drew.
class Composition {
 public:
  Composition(std::int32_t width, std::int32_t height) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    memory_ = CreateCompatibleDC(nullptr);
    image_ = CreateDIBSection(memory_, &info, DIB_RGB_COLORS, &bits_, nullptr, 0);
    old_ = SelectObject(memory_, image_);
    system_.assign(std::size_t(width) * height, false);
  }
  ~Composition() {
    SelectObject(memory_, old_);
    DeleteObject(image_);
    DeleteDC(memory_);
  }
  Composition(const Composition&) = delete;
  Composition& operator=(const Composition&) = delete;

  // The client area of `window` with its top-left corner at `at`; its child windows are the system's.
  void client(HWND window, POINT at) {
    RECT inside{};
    GetClientRect(window, &inside);
    HDC dc = GetDC(window);
    BitBlt(memory_, at.x, at.y, inside.right, inside.bottom, dc, 0, 0, SRCCOPY);
    ReleaseDC(window, dc);
    mark({at.x, at.y, at.x + inside.right, at.y + inside.bottom}, false);
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      RECT r{};
      if (!IsWindowVisible(child) || !GetWindowRect(child, &r)) continue;
      mark({r.left - origin.x + at.x, r.top - origin.y + at.y, r.right - origin.x + at.x, r.bottom - origin.y + at.y},
           true);
    }
  }
  void mark(const RECT& r, bool system) {
    for (std::int32_t y = std::max<LONG>(r.top, 0); y < std::min<LONG>(r.bottom, height_); ++y)
      for (std::int32_t x = std::max<LONG>(r.left, 0); x < std::min<LONG>(r.right, width_); ++x)
        system_[std::size_t(y) * width_ + x] = system;
  }
  ScriptPicture take() {
    GdiFlush();
    ScriptPicture shot{width_, height_, {}};
    const auto* pixels = static_cast<const std::uint32_t*>(bits_);
    shot.pixels.assign(pixels, pixels + system_.size());
    for (std::size_t i = 0; i < shot.pixels.size(); ++i)
      shot.pixels[i] = (shot.pixels[i] & 0xFFFFFF) | (system_[i] ? 0 : 0xFF000000);
    return shot;
  }

 private:
  std::int32_t width_, height_;
  HDC memory_ = nullptr;
  HBITMAP image_ = nullptr;
  HGDIOBJ old_ = nullptr;
  void* bits_ = nullptr;
  std::vector<bool> system_;
};

// The root dialog's client area with this thread's windows above it, as the screen shows them; the
// system's own drawing (frames, system controls, windows that are not dialogs) is marked.
ScriptPicture picture(HWND root) {
  RECT client{};
  GetClientRect(root, &client);
  if (client.right <= 0 || client.bottom <= 0) return {};
  POINT origin{0, 0};
  ClientToScreen(root, &origin);
  Composition composition(client.right, client.bottom);
  composition.client(root, {0, 0});
  const std::vector<HWND> windows = topLevels();
  bool above = false;
  for (auto w = windows.rbegin(); w != windows.rend(); ++w) {
    if (*w == root) {
      above = true;
      continue;
    }
    if (!above) continue;
    RECT frame{};
    GetWindowRect(*w, &frame);
    OffsetRect(&frame, -origin.x, -origin.y);
    composition.mark(frame, true);
    POINT at{0, 0};
    ClientToScreen(*w, &at);
    if (isDialog(*w)) composition.client(*w, {at.x - origin.x, at.y - origin.y});
  }
  return composition.take();
}

// The system's colour dialog, when it is the active one (its red, green and blue fields).
constexpr int kColourFields[3] = {706, 707, 708};
HWND colourDialog() {
  HWND dialog = activeDialog();
  for (int id : kColourFields)
    if (!dialog || !GetDlgItem(dialog, id)) return nullptr;
  return dialog;
}

void CALLBACK onTimer(HWND, UINT, UINT_PTR, DWORD) {
  if (current) current->step();
}

}  // namespace

bool ScriptPlayer::playing() { return current != nullptr; }

ScriptPlayer::ScriptPlayer(const ScriptSeam& seam, std::vector<ScriptStep> steps, Options options)
    : seam_(seam), steps_(std::move(steps)), options_(std::move(options)) {
  current = this;
  if (options_.virtualClock) seam_.setVirtualClock(true);
  seam_.divert(this, answerBox, recordOpen);
  timer_ = SetTimer(nullptr, 0, kTickMilliseconds, onTimer);
}

ScriptPlayer::~ScriptPlayer() {
  KillTimer(nullptr, timer_);
  seam_.divert(nullptr, nullptr, nullptr);
  if (options_.virtualClock) seam_.setVirtualClock(false);
  current = nullptr;
}

// A box of the platform: recorded, shown as the system's and answered by the script's next step.
int ScriptPlayer::answerBox(void* player, const ScriptBox* asked) {
  auto& self = *static_cast<ScriptPlayer*>(player);
  const MessageBoxRequest request{asked->text, asked->caption, MessageIcon(asked->icon),
                                  static_cast<Window*>(asked->owner)};
  self.boxes_.push_back(request);
  const int answer = self.answers_.empty() ? 1 : self.answers_.front();
  if (!self.answers_.empty()) self.answers_.erase(self.answers_.begin());
  ++self.boxesOpen_;
  self.boxAnswer_ = answer;
  self.boxAnswered_ = false;
  const int result = showSystemMessageBox(request);
  --self.boxesOpen_;
  self.note(messageBoxNote(request, result));
  return result;
}

bool ScriptPlayer::recordOpen(void* player, const char* target) {
  auto& self = *static_cast<ScriptPlayer*>(player);
  self.opens_.emplace_back(target);
  self.note("shell-open " + std::string(target));
  return true;
}

void ScriptPlayer::note(const std::string& line) {
  if (options_.transcript) options_.transcript(line);
}

void ScriptPlayer::answerColourDialog(Window* window) {
  answeredColourDialog_ = window;
  HWND dialog = hwnd(window);
  const std::int32_t answer = colourAnswers_.empty() ? -1 : colourAnswers_.front();
  if (!colourAnswers_.empty()) colourAnswers_.erase(colourAnswers_.begin());
  std::string line = "colour-chooser";
  for (int id : kColourFields) line.append(" ").append(std::to_string(GetDlgItemInt(dialog, id, nullptr, FALSE)));
  if (answer < 0) {
    note(line + " -> cancel");
    PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    return;
  }
  line += " ->";
  for (int i = 0; i < 3; ++i) {
    const UINT component = UINT(answer >> (8 * i)) & 0xFF;
    SetDlgItemInt(dialog, kColourFields[i], component, FALSE);  // the dialog takes each field as it changes
    line.append(" ").append(std::to_string(component));
  }
  note(line);
  PostMessageA(dialog, WM_COMMAND, IDOK, 0);
}

void ScriptPlayer::step() {
  if (HWND dialog = colourDialog()) {
    if (windowOf(dialog) != answeredColourDialog_) answerColourDialog(windowOf(dialog));
    return;
  }
  if (boxesOpen_ > 0) {  // the box is the topmost dialog that takes input
    if (HWND box = activeDialog(); box && !boxAnswered_) {
      boxAnswered_ = true;
      PostMessageA(box, WM_COMMAND, WPARAM(boxAnswer_), 0);
    }
    return;
  }
  if (seam_.postDueTimers()) return;  // handled before the next step, as when the clock got there
  if (waiting_) {
    if (std::int32_t(GetTickCount() - waitUntil_) < 0) return;
    waiting_ = false;
  }
  constexpr int kLongestShowing = 100;  // ticks: a dialog hidden for good does not stop the script
  if (dialogAboutToShow() && ++ticksShowing_ < kLongestShowing) return;
  ticksShowing_ = 0;
  HWND root = rootDialog();
  if (!root) return;
  if (finished()) {  // close what is open as cancelled; what ignores that ends with -1
    HWND dialog = activeDialog();
    if (dialog && dialog == static_cast<HWND>(cancelled_)) EndDialog(dialog, -1);
    else if (dialog) PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
    cancelled_ = dialog;
    return;
  }
  run(steps_[next_++]);
}

// The thread's key state with Ctrl and Shift held as `keys` says: posted key messages change no
// key state, and the dialogs ask it (GetKeyState) while they handle a key.
void ScriptPlayer::holdModifiers(WParam keys) {
  BYTE state[256] = {};
  if (!GetKeyboardState(state)) return;
  state[VK_CONTROL] = keys & mouseKey::control ? 0x80 : 0;
  state[VK_SHIFT] = keys & mouseKey::shift ? 0x80 : 0;
  SetKeyboardState(state);
  modifiersHeld_ = keys != 0;
}

void ScriptPlayer::run(const ScriptStep& step) {
  if (modifiersHeld_) holdModifiers(0);
  HWND root = rootDialog();
  switch (step.kind) {
    case ScriptStep::Kind::Mouse: {
      buttons_ = heldButtons(buttons_, step.message);
      postMouse(root, step.message, step.position, buttons_ | step.keys, doubleClicks_, seam_.tickCount());
      break;
    }
    case ScriptStep::Kind::Wheel: {
      POINT screen{step.position.x, step.position.y};
      ClientToScreen(root, &screen);
      if (HWND target = GetCapture() ? GetCapture() : hitTest(screen))
        PostMessageA(target, WM_MOUSEWHEEL, MAKEWPARAM(WORD(buttons_ | step.keys), WORD(std::int16_t(step.number))),
                     MAKELPARAM(WORD(screen.x), WORD(screen.y)));
      break;
    }
    case ScriptStep::Kind::Key:
      if (HWND target = keyTarget()) {
        holdModifiers(step.keys);  // until the next step, when the key has been handled
        PostMessageA(target, WM_KEYDOWN, WPARAM(step.number), 1);
      }
      break;
    case ScriptStep::Kind::Text:
      if (HWND target = keyTarget())
        for (char c : step.text) PostMessageA(target, WM_CHAR, WPARAM(static_cast<unsigned char>(c)), 1);
      break;
    case ScriptStep::Kind::Wait:
      if (options_.virtualClock) {
        seam_.advanceVirtualClock(std::uint32_t(step.number));  // the timers follow (postDueTimers)
      } else {
        waiting_ = true;
        waitUntil_ = GetTickCount() + std::uint32_t(step.number);
      }
      break;
    case ScriptStep::Kind::Shot: {
      const ScriptPicture shot = picture(root);
      if (shot.width > 0 && options_.savePicture && options_.savePicture(step.text, shot)) {
        note("shot " + step.text);
      } else {
        problems_.push_back("line " + std::to_string(step.line) + ": cannot save the picture " + step.text);
        note("shot-failed " + step.text);
      }
      break;
    }
    case ScriptStep::Kind::Screen:
      problems_.push_back("line " + std::to_string(step.line) + ": the screen size is the system's");
      break;
    case ScriptStep::Kind::Answer:
      answers_.push_back(step.number);
      break;
    case ScriptStep::Kind::Colour:
      colourAnswers_.push_back(step.number);
      break;
    case ScriptStep::Kind::Checkpoint:
      problems_.push_back("line " + std::to_string(step.line) + ": checkpoints are not played on Windows");
      break;
    case ScriptStep::Kind::Close:
      if (HWND dialog = activeDialog()) PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
      break;
  }
}

}  // namespace ondamere::platform
