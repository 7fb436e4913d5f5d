// SPDX-License-Identifier: MIT
#pragma once
// What a window is in the portable backend. Only the backend and its front ends see this.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/portable/graphics_types.h"
#include "platform/window.h"

namespace ondamere::platform {

// The behaviour of a system control (combo box, button) living in a child window.
class SystemControl {
 public:
  virtual ~SystemControl() = default;
  // The control's window procedure.
  virtual std::intptr_t handle(Window* self, std::uint32_t message, WParam wParam, LParam lParam) = 0;
  // Draws the control over `view`, whose pixel (0, 0) is the control's client origin moved by `origin`.
  virtual void draw(Window* self, Image& view, Point origin) = 0;
  // Draws what lies above every window while the control holds the mouse (an open list).
  virtual void drawOverlay(Window*, Image&, Point) {}
  // The height a control of this kind takes, whatever its template says (a combo box's list
  // height is not its own).
  virtual std::int32_t fixedHeight() const { return 0; }
};

struct Window {
  Window* parent = nullptr;  // children only
  Window* owner = nullptr;   // top-level windows only
  std::vector<Window*> children;  // in creation order, the first at the bottom
  Rect frame;       // screen pixels for top-level windows, parent client pixels for children
  std::int32_t border = 0;  // non-client width on every side
  std::uint32_t style = 0;
  std::uint16_t id = 0;
  std::string text;
  bool enabled = true;
  bool visible = false;
  DialogProc proc = nullptr;
  std::unique_ptr<SystemControl> control;
  Image pixels;  // client pixels of a top-level window
  Rect update;   // what the next paint message repaints
  bool modal = false;
  bool ended = false;
  std::intptr_t result = 0;
  std::uint64_t order = 0;  // stacking of top-level windows: higher is above
  bool painted = false;     // a paint message has been handled
  std::intptr_t nativeHandle = 0;  // a host's window (hostWindow): never shown, owns dialogs

  std::int32_t clientWidth() const { return frame.width() - 2 * border; }
  std::int32_t clientHeight() const { return frame.height() - 2 * border; }
};

// Dialog units to pixels with the dialog font's base units (6 x 13 pixels).
inline constexpr std::int32_t kBaseUnitX = 6;
inline constexpr std::int32_t kBaseUnitY = 13;

// Mouse capture: while set, every mouse message goes to this window (an open drop-down list).
void setMouseCapture(Window* window);
Window* mouseCapture();

// The root view: the bottom-most top-level window that is visible, with its children and every
// window stacked above it drawn at their places. Null when no window is shown.
Window* rootWindow();
Image composeView();
// The native handle of the host's window that owns `window` (directly or through its owners); 0 for none.
std::intptr_t nativeOwner(const Window* window);

}  // namespace ondamere::platform
