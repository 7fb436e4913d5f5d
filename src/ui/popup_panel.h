// SPDX-License-Identifier: MIT
#pragma once
// Popup panels: small modal windows that a control opens against itself (the colour selector's
// choices, the waveshape grid). One is open at a time; its state is module-wide.
//
// The panel's client area is w x h pixels, its border lies outside it. With (cx, cy) the screen
// position of the dialog's client origin and the control at (left, top, right, bottom), the client
// area's bottom-right corner is at X = cx + left - 1 and Y = cy + top - 1 when top >= h, otherwise
// Y = cy + bottom + h (the panel then hangs below the control). It paints the paper, then its contents; a left-button release stores the result and
// closes it; a right-button press, Escape, or a press beside it (the dialog closes it with
// closeOpenPopup) closes it with the result unchanged.
#include <cstdint>

#include "platform/geometry.h"
#include "platform/window.h"

namespace ondamere {

struct UiSurface;
class Control;

class PopupContents {
 public:
  virtual ~PopupContents() = default;
  // Draws what the panel shows, after the paper background, into dc (client pixels of the panel).
  virtual void paintPanel(platform::Canvas* dc) = 0;
  // The result for a left-button release at lParam (panel client pixels).
  virtual std::int32_t resultOfRelease(platform::LParam lParam) = 0;
};

struct PopupState {
  Control* owner = nullptr;  // the control that opened it
  platform::Size size;
  std::int32_t result = 0;
  platform::Window* window = nullptr;  // the open panel; null when none is open
  PopupContents* contents = nullptr;
  UiSurface* surface = nullptr;
};
const PopupState& popupState();

// The screen position the panel's bottom-right corner takes, packed X | (Y << 16).
platform::LParam popupCorner(platform::Window* dialog, const platform::Rect& anchor, platform::Size size);

// Runs the panel modally, owned by the surface's window; returns its result (`initialResult` when
// nothing was chosen).
std::int32_t runPopupPanel(Control& owner, const platform::Rect& anchor, platform::Size size,
                           PopupContents& contents, std::int32_t initialResult);

// The open panel's window, or null; the dialog closes it when the user presses beside it.
platform::Window* openPopup();
void closeOpenPopup();
// The dialog's part of that, for its WM_SETCURSOR: a left or right press on the disabled dialog
// (hit code HTERROR in the low word of lParam, the mouse message in the high word) closes an open
// panel. True when it did.
bool closePopupOnPressBeside(platform::LParam setCursorLParam);

}  // namespace ondamere
