// SPDX-License-Identifier: MIT
#include "ui/popup_panel.h"

#include "platform/dialog_template.h"
#include "platform/graphics.h"
#include "ui/control.h"
#include "ui/dialog_resources.h"
#include "ui/skin_bitmap.h"
#include "ui/skin_drawing.h"
#include "ui/ui_surface.h"

namespace ondamere {
namespace {

PopupState& state() {
  static PopupState s;
  return s;
}

std::intptr_t panelProc(platform::Window* window, std::uint32_t message, platform::WParam wParam,
                        platform::LParam lParam) {
  PopupState& s = state();
  switch (message) {
    case platform::msg::initDialog: {
      const std::int32_t x = std::int16_t(platform::lowWord(std::uintptr_t(lParam)));
      const std::int32_t y = std::int16_t(platform::highWord(std::uintptr_t(lParam)));
      // The client area takes the panel's place and size; the border lies around it.
      const platform::Rect outer = platform::windowRect(window);
      const platform::Rect inner = platform::clientRect(window);
      const std::int32_t bx = (outer.width() - inner.width()) / 2, by = (outer.height() - inner.height()) / 2;
      platform::setWindowPos(window, x - s.size.width - bx, y - s.size.height - by, s.size.width + 2 * bx,
                             s.size.height + 2 * by, platform::position::noZOrder);
      s.window = window;
      return 0;
    }
    case platform::msg::paint: {
      s.window = window;
      platform::PaintRecord record;
      platform::beginPaint(window, record);
      platform::Canvas* dc = platform::windowCanvas(window);
      prepareCanvas(dc);
      const platform::Rect& u = record.update;
      if (s.surface && s.surface->background) tile(*s.surface->background, dc, u.left, u.top, u.right, u.bottom);
      if (s.contents) s.contents->paintPanel(dc);
      platform::releaseCanvas(window, dc);
      platform::endPaint(window, record);
      return 1;
    }
    case platform::msg::command:
      if (platform::lowWord(wParam) == platform::kIdCancel) platform::endDialog(window, 0);
      return 1;
    case platform::msg::leftButtonUp:
      if (s.contents) s.result = s.contents->resultOfRelease(lParam);
      platform::sendMessage(window, platform::msg::command, platform::kIdCancel, 0);
      return 1;
    case platform::msg::rightButtonDown:
      platform::sendMessage(window, platform::msg::command, platform::kIdCancel, 0);
      return 1;
    default:
      return 0;
  }
}

}  // namespace

const PopupState& popupState() { return state(); }

platform::LParam popupCorner(platform::Window* dialog, const platform::Rect& anchor, platform::Size size) {
  const platform::Point origin = platform::clientToScreen(dialog, {0, 0});
  const std::int32_t x = origin.x + anchor.left - 1;
  const std::int32_t y = anchor.top >= size.height ? origin.y + anchor.top - 1 : origin.y + anchor.bottom + size.height;
  return platform::pointToLParam(x, y);
}

std::int32_t runPopupPanel(Control& owner, const platform::Rect& anchor, platform::Size size,
                           PopupContents& contents, std::int32_t initialResult) {
  PopupState& s = state();
  if (s.window) return initialResult;  // one panel at a time
  UiSurface& surface = *owner.surface;
  s = {&owner, size, initialResult, nullptr, &contents, &surface};
  platform::DialogTemplate panel;
  panel.style = platform::style::popup | platform::style::border | platform::style::modalFrame;
  platform::dialogBoxIndirect(surface.instance, panel, surface.window, panelProc,
                              popupCorner(surface.window, anchor, size));
  const std::int32_t result = s.result;
  s = {};
  return result;
}

platform::Window* openPopup() { return state().window; }

void closeOpenPopup() {
  if (platform::Window* w = state().window) platform::sendMessage(w, platform::msg::command, platform::kIdCancel, 0);
}

bool closePopupOnPressBeside(platform::LParam lParam) {
  const auto hit = std::int16_t(platform::lowWord(std::uintptr_t(lParam)));
  const auto mouse = platform::highWord(std::uintptr_t(lParam));
  if (hit != platform::kHitError || (mouse != platform::msg::leftButtonDown && mouse != platform::msg::rightButtonDown) ||
      !openPopup())
    return false;
  closeOpenPopup();
  return true;
}

}  // namespace ondamere
