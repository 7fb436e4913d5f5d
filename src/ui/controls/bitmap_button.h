// SPDX-License-Identifier: MIT
#pragma once
// A skin image that posts its command when it is released after a press inside it. The pressed
// look shows while the button is held; leaving the button cancels the press.
//
// Passing the same image twice (as every button of the dialogs does) grows the button's area by
// one pixel right and down, and the pressed look is the image moved by (1, 1). Without images the
// button is an area that only describes itself in the status line.
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/geometry.h"
#include "ui/control.h"
#include "ui/skin_bitmap.h"

namespace ondamere {

class BitmapButton : public Control {
 public:
  enum State : std::int32_t { idle = 0, pressed = 1, fired = 3 };

  // An identifier 0 gives no image; with a normal image the image decides the size.
  BitmapButton(UiSurface& surface, const platform::Rect& rect, std::uint32_t normalId, std::uint32_t pressedId,
               std::int32_t command, std::string_view statusText);
  ~BitmapButton() override;

  std::int32_t handleMouse(platform::Window* window, std::uint32_t message, platform::WParam wParam,
                           platform::LParam lParam) override;
  void paint(platform::Canvas* dc) override;

  // The button's area: the image's, grown by the press shift; its top-left corner is the image's.
  const platform::Rect& area() const { return rect_; }
  // 1 when the pressed look is the normal image moved by (1, 1), else 0.
  std::int32_t pressShift() const { return pressShift_; }
  const SkinBitmap* normalImage() const { return normalImage_.get(); }
  const SkinBitmap* pressedImage() const { return pressedImage_.get(); }
  State state() const { return state_; }

 private:
  // Strictly inside the area: the edges do not count.
  bool over(platform::LParam lParam) const;
  // Recomposes the button in its pressed or normal look and shows it in the routing canvas.
  void showLook(bool pressedLook);

  std::unique_ptr<SkinBitmap> normalImage_;
  std::unique_ptr<SkinBitmap> pressedImage_;
  State state_ = idle;
  std::int32_t x_ = 0, y_ = 0;
  platform::Rect rect_;
  std::int32_t pressShift_ = 0;
};

}  // namespace ondamere
