// SPDX-License-Identifier: MIT
#pragma once
// The abstract base of every custom control, and what the framework does with controls.
//
// A control appends itself to its surface when it is made; the surface's UiContext destroys it.
// The surface offers it every mouse message that no earlier control consumed (handleMouse) and has
// it draw itself (paint). The dialog and the preset code read and write parameters through
// getValue and setValue. A control that acts posts the command message (kCommandMessage, wParam =
// its command number, lParam = 0) to the dialog.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/dialog_side.h"
#include "platform/window.h"

namespace ondamere {

struct UiSurface;

inline constexpr std::size_t kMaxStatusText = 79;

class Control {
 public:
  // When the surface's list is full the control is not listed; then its maker owns it.
  Control(UiSurface& surface, std::string_view statusText);
  virtual ~Control() = default;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  // Reacts to one mouse message; non-zero when it consumed it.
  virtual std::int32_t handleMouse(platform::Window* window, std::uint32_t message, platform::WParam wParam,
                                   platform::LParam lParam) = 0;
  // Draws the whole control into dc: its normal look when `visible`, its hidden look otherwise.
  virtual void paint(platform::Canvas* dc) = 0;
  virtual std::int32_t valueWidth() { return 0; }
  virtual std::int32_t getValue() { return 0; }
  virtual std::int32_t valueRange() { return 0; }
  virtual std::int32_t valueFlags() { return 0; }
  // Takes a value from the ParameterSet; does not repaint.
  virtual void setValue(std::int32_t) {}

  std::string statusText;  // at most kMaxStatusText characters; "" for none
  std::int32_t inputEnabled = 1;
  std::int32_t visible = 1;
  std::int32_t paintedDisabled = 0;  // the hidden look is drawn and need not be drawn again
  std::int32_t statusShown = 0;
  std::int32_t command = 0;
  UiSurface* surface = nullptr;
  bool listed = false;  // in surface->controls
};

// The surface's paintDC, or a window canvas taken for the holder's lifetime (prepared as the
// dialogs' canvases are) and given back on destruction.
class BorrowedCanvas {
 public:
  explicit BorrowedCanvas(UiSurface& surface);
  ~BorrowedCanvas();
  BorrowedCanvas(const BorrowedCanvas&) = delete;
  BorrowedCanvas& operator=(const BorrowedCanvas&) = delete;
  platform::Canvas* get() const { return canvas_; }

 private:
  UiSurface& surface_;
  platform::Canvas* canvas_ = nullptr;
  platform::Canvas* taken_ = nullptr;
};

// Paints the control into the surface's paintDC (or a window canvas taken for it), unless its
// hidden look is already drawn; a hidden control is then marked as drawn.
void repaintControl(Control& control);
// On: visible, offered input, drawn again. Off: hidden, no input, its hidden look drawn once.
void setEnabled(Control& control, bool on);
// Shows or hides the control's text in the status line, only when that changes something.
void showStatus(Control& control, bool show);
// Posts the command message with `number` to the dialog.
void postCommand(const Control& control, std::int32_t number);

}  // namespace ondamere
