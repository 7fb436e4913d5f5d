// SPDX-License-Identifier: MIT
#include "ui/controls/bitmap_button.h"

#include "ui/dialog_geometry.h"
#include "ui/skin_drawing.h"
#include "ui/ui_surface.h"

namespace ondamere {
namespace {
std::unique_ptr<SkinBitmap> load(const UiSurface& s, std::uint32_t id) {
  return id ? std::make_unique<SkinBitmap>(s.instance, s.paintDC, id) : nullptr;
}
}  // namespace

BitmapButton::BitmapButton(UiSurface& s, const platform::Rect& area, std::uint32_t normalId, std::uint32_t pressedId,
                           std::int32_t commandNumber, std::string_view status)
    : Control(s, status), normalImage_(load(s, normalId)), pressedImage_(load(s, pressedId)), rect_(area) {
  x_ = area.left;
  y_ = area.top;
  if (normalImage_) rect_ = {x_, y_, x_ + normalImage_->width, y_ + normalImage_->height};
  pressShift_ = normalId == pressedId ? 1 : 0;
  rect_.right += pressShift_;
  rect_.bottom += pressShift_;
  command = commandNumber;
}

BitmapButton::~BitmapButton() {
  pressedImage_.reset();  // the pressed image first, as it was loaded last
  normalImage_.reset();
}

bool BitmapButton::over(platform::LParam lParam) const {
  const platform::Point m = mousePosition(lParam);
  return rect_.left < m.x && m.x < rect_.right && rect_.top < m.y && m.y < rect_.bottom;
}

void BitmapButton::showLook(bool pressedLook) {
  if (!normalImage_ || !pressedImage_) return;
  const UiSurface& s = *surface;
  if (s.background) tile(*s.background, s.composeDC, rect_.left, rect_.top, rect_.right, rect_.bottom);
  if (pressedLook) drawTransparent(*pressedImage_, s.composeDC, x_ + pressShift_, y_ + pressShift_);
  else drawTransparent(*normalImage_, s.composeDC, x_, y_);
  if (s.paintDC) present(s.paintDC, s.composeDC, rect_);
}

void BitmapButton::paint(platform::Canvas* dc) {
  if (visible) {
    if (normalImage_) drawTransparent(*normalImage_, dc, x_, y_);
  } else if (surface->background) {
    tile(*surface->background, dc, rect_.left, rect_.top, rect_.right, rect_.bottom);
  }
}

std::int32_t BitmapButton::handleMouse(platform::Window*, std::uint32_t message, platform::WParam,
                                       platform::LParam lParam) {
  namespace msg = platform::msg;
  switch (message) {
    case msg::mouseMove:
      if (over(lParam)) {
        showStatus(*this, true);
        return 0;
      }
      if (state_ == pressed) {  // leaving cancels the press
        showLook(false);
        state_ = idle;
      }
      showStatus(*this, false);
      return 0;
    case msg::leftButtonDown:
      if (over(lParam)) {
        showLook(true);
        state_ = pressed;
      }
      return 0;
    case msg::leftButtonUp:
      if (state_ != pressed) {
        state_ = idle;
        return 0;
      }
      showLook(false);
      if (command != 0) postCommand(*this, command);
      state_ = fired;
      return 1;
    default:
      return 0;
  }
}

}  // namespace ondamere
