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
    : Control(s, status), normalImage(load(s, normalId)), pressedImage(load(s, pressedId)), rect(area) {
  x = area.left;
  y = area.top;
  if (normalImage) rect = {x, y, x + normalImage->width, y + normalImage->height};
  pressShift = normalId == pressedId ? 1 : 0;
  rect.right += pressShift;
  rect.bottom += pressShift;
  command = commandNumber;
}

BitmapButton::~BitmapButton() {
  pressedImage.reset();  // the pressed image first, as it was loaded last
  normalImage.reset();
}

bool BitmapButton::over(platform::LParam lParam) const {
  const platform::Point m = mousePosition(lParam);
  return rect.left < m.x && m.x < rect.right && rect.top < m.y && m.y < rect.bottom;
}

void BitmapButton::showLook(bool pressedLook) {
  if (!normalImage || !pressedImage) return;
  const UiSurface& s = *surface;
  if (s.background) tile(*s.background, s.composeDC, rect.left, rect.top, rect.right, rect.bottom);
  if (pressedLook) drawTransparent(*pressedImage, s.composeDC, x + pressShift, y + pressShift);
  else drawTransparent(*normalImage, s.composeDC, x, y);
  if (s.paintDC) present(s.paintDC, s.composeDC, rect);
}

void BitmapButton::paint(platform::Canvas* dc) {
  if (visible) {
    if (normalImage) drawTransparent(*normalImage, dc, x, y);
  } else if (surface->background) {
    tile(*surface->background, dc, rect.left, rect.top, rect.right, rect.bottom);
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
      if (state == pressed) {  // leaving cancels the press
        showLook(false);
        state = idle;
      }
      showStatus(*this, false);
      return 0;
    case msg::leftButtonDown:
      if (over(lParam)) {
        showLook(true);
        state = pressed;
      }
      return 0;
    case msg::leftButtonUp:
      if (state != pressed) {
        state = idle;
        return 0;
      }
      showLook(false);
      if (command != 0) postCommand(*this, command);
      state = fired;
      return 1;
    default:
      return 0;
  }
}

}  // namespace ondamere
