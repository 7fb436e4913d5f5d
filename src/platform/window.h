// SPDX-License-Identifier: MIT
#pragma once
// Windows, the message queue, modal dialogs, timers, cursors and the screen: one thread's window
// system, as the dialogs use it. Each call is close to one user32 call.
//
// - Top-level windows are dialogs: from a template (dialog_template.h), modal or modeless.
//   Child windows are the template's items (system controls, system_controls.h).
// - Messages keep the Windows numbers and parameter layouts: a mouse position is lParam with x in
//   the low and y in the high 16 bits, client pixels of the window the message is addressed to.
// - Posted messages wait in one queue; a paint message is made when the queue is empty and a
//   window has something to repaint, a timer message when a timer is due and nothing else waits.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/geometry.h"

namespace ondamere::platform {

struct Module;
struct Window;  // HWND
struct Canvas;
struct Cursor;  // HCURSOR
struct DialogTemplate;

using WParam = std::uintptr_t;
using LParam = std::intptr_t;
// A dialog procedure: returns non-zero when it handled the message (INT_PTR CALLBACK DLGPROC).
using DialogProc = std::intptr_t (*)(Window* window, std::uint32_t message, WParam wParam, LParam lParam);

namespace msg {
inline constexpr std::uint32_t close = 0x0010;
inline constexpr std::uint32_t paint = 0x000F;
inline constexpr std::uint32_t setCursor = 0x0020;
inline constexpr std::uint32_t help = 0x0053;
inline constexpr std::uint32_t keyDown = 0x0100;
inline constexpr std::uint32_t character = 0x0102;
inline constexpr std::uint32_t initDialog = 0x0110;
inline constexpr std::uint32_t command = 0x0111;
inline constexpr std::uint32_t timer = 0x0113;
inline constexpr std::uint32_t mouseMove = 0x0200;
inline constexpr std::uint32_t leftButtonDown = 0x0201;
inline constexpr std::uint32_t leftButtonUp = 0x0202;
inline constexpr std::uint32_t leftButtonDoubleClick = 0x0203;
inline constexpr std::uint32_t rightButtonDown = 0x0204;
inline constexpr std::uint32_t rightButtonUp = 0x0205;
inline constexpr std::uint32_t rightButtonDoubleClick = 0x0206;
inline constexpr std::uint32_t middleButtonDown = 0x0207;
inline constexpr std::uint32_t middleButtonUp = 0x0208;
inline constexpr std::uint32_t middleButtonDoubleClick = 0x0209;
inline constexpr std::uint32_t mouseWheel = 0x020A;
inline constexpr std::uint32_t firstMouse = mouseMove;
inline constexpr std::uint32_t lastMouse = middleButtonDoubleClick;
inline constexpr std::uint32_t user = 0x0400;
}  // namespace msg

// Key and button state in the wParam of mouse messages (MK_*).
namespace mouseKey {
inline constexpr WParam left = 0x0001;
inline constexpr WParam right = 0x0002;
inline constexpr WParam shift = 0x0004;
inline constexpr WParam control = 0x0008;
inline constexpr WParam middle = 0x0010;
}  // namespace mouseKey

// Virtual key codes in the wParam of key messages (VK_*).
namespace key {
inline constexpr WParam backspace = 0x08;
inline constexpr WParam tab = 0x09;
inline constexpr WParam enter = 0x0D;
inline constexpr WParam escape = 0x1B;
inline constexpr WParam end = 0x23;
inline constexpr WParam home = 0x24;
inline constexpr WParam left = 0x25;
inline constexpr WParam up = 0x26;
inline constexpr WParam right = 0x27;
inline constexpr WParam down = 0x28;
inline constexpr WParam del = 0x2E;
inline constexpr WParam f1 = 0x70;
inline constexpr WParam shift = 0x10;
inline constexpr WParam control = 0x11;
inline constexpr WParam a = 0x41;
inline constexpr WParam y = 0x59;
inline constexpr WParam z = 0x5A;
}  // namespace key

// Command identifiers the dialog manager sends for Enter and Escape (IDOK, IDCANCEL).
inline constexpr std::uint16_t kIdOk = 1;
inline constexpr std::uint16_t kIdCancel = 2;

// Hit-test codes in the low word of a set-cursor message's lParam (HTCLIENT, HTERROR).
inline constexpr std::int16_t kHitClient = 1;
inline constexpr std::int16_t kHitError = -2;

constexpr LParam pointToLParam(std::int32_t x, std::int32_t y) {
  return LParam((std::uint32_t(x) & 0xFFFF) | ((std::uint32_t(y) & 0xFFFF) << 16));
}
constexpr std::uint16_t lowWord(std::uintptr_t v) { return std::uint16_t(v & 0xFFFF); }
constexpr std::uint16_t highWord(std::uintptr_t v) { return std::uint16_t((v >> 16) & 0xFFFF); }
constexpr WParam makeWParam(std::uint16_t low, std::uint16_t high) { return WParam(low) | (WParam(high) << 16); }

struct Message {
  Window* window = nullptr;
  std::uint32_t message = 0;
  WParam wParam = 0;
  LParam lParam = 0;
};

// Dialogs. A dialog procedure gets initDialog with `param` as lParam before the window shows.
// dialogBox runs a modal loop (nested loops are fine) until endDialog and returns its result;
// -1 when the template cannot be found or the window cannot be made.
std::intptr_t dialogBox(Module* module, std::string_view templateName, Window* owner, DialogProc proc, LParam param);
std::intptr_t dialogBoxIndirect(Module* module, const DialogTemplate& dialog, Window* owner, DialogProc proc,
                                LParam param);
// A modeless dialog, shown at once; null on failure. Destroy it with destroyWindow.
Window* createDialog(Module* module, const DialogTemplate& dialog, Window* owner, DialogProc proc, LParam param);
void endDialog(Window* dialog, std::intptr_t result);
// The host's window from the handle a host passes (PlatformData.hwnd; 0 gives null), to own the
// dialogs: on Windows the window itself; in the portable backend a hidden stand-in whose handle
// (an X11 window) the front end names as the parent of its window, which keeps it above the host's.
Window* hostWindow(std::intptr_t handle);
void destroyWindow(Window* window);
bool isWindow(Window* window);

// The queue. peekMessage takes the first message whose number lies in first..last (both 0: any)
// and whose window is `window` or one of its descendants (null: any window).
bool postMessage(Window* window, std::uint32_t message, WParam wParam, LParam lParam);
std::intptr_t sendMessage(Window* window, std::uint32_t message, WParam wParam, LParam lParam);
enum class Peek { Keep, Remove };
bool peekMessage(Message& out, Window* window, std::uint32_t first, std::uint32_t last, Peek mode);
bool isChild(Window* parent, Window* window);

// Timers: a timer message with wParam = id every `period` milliseconds until killed. Setting an
// existing id again restarts it.
bool setTimer(Window* window, std::uintptr_t id, std::uint32_t period);
bool killTimer(Window* window, std::uintptr_t id);

// Geometry. windowRect is in screen pixels; clientRect is (0, 0, width, height).
Rect windowRect(Window* window);
Rect clientRect(Window* window);
Point clientToScreen(Window* window, Point p);
Point screenToClient(Window* window, Point p);
namespace position {
inline constexpr std::uint32_t noSize = 0x0001;
inline constexpr std::uint32_t noMove = 0x0002;
inline constexpr std::uint32_t noZOrder = 0x0004;
inline constexpr std::uint32_t noRedraw = 0x0008;
}  // namespace position
// Moves and sizes a window (SetWindowPos without an insert-after window): (x, y) in screen pixels
// for a top-level window and in the parent's client pixels for a child.
bool setWindowPos(Window* window, std::int32_t x, std::int32_t y, std::int32_t width, std::int32_t height,
                  std::uint32_t flags);
Window* dialogItem(Window* dialog, std::uint16_t id);  // GetDlgItem
std::uint16_t dialogItemId(Window* window);
Window* parentWindow(Window* window);  // the parent of a child, the owner of a top-level window
void setWindowText(Window* window, std::string_view text);
std::string windowText(Window* window);
bool enableWindow(Window* window, bool enable);
bool isWindowEnabled(Window* window);
void setFocus(Window* window);
Window* focusWindow();
// Whether key::shift or key::control is held with the key message being handled (GetKeyState).
bool keyHeld(WParam virtualKey);

// Painting. invalidate adds a rectangle (null: the whole client area) to what the next paint
// message repaints; beginPaint takes that area into the record and empties it.
void invalidate(Window* window, const Rect* rect);
struct PaintRecord {
  Canvas* canvas = nullptr;
  Rect update;  // rcPaint
  alignas(8) unsigned char system[96] = {};  // the system's own paint structure (PAINTSTRUCT)
};
Canvas* beginPaint(Window* window, PaintRecord& record);
void endPaint(Window* window, PaintRecord& record);
// Puts what the windows show on the screen now (GdiFlush): before a dialog of another toolkit
// takes the thread, so that what was closed (a popup) is not left drawn behind it.
void showNow();

// Cursors. loadCursor finds a cursor resource of the module; cursors live as long as the module.
Cursor* loadCursor(Module* module, std::uint16_t id);
Cursor* arrowCursor();
Cursor* setCursor(Cursor* cursor);  // returns the previous one
Cursor* currentCursor();

// The primary screen's size in pixels (GetDeviceCaps HORZRES, VERTRES).
Size screenSize();

}  // namespace ondamere::platform
