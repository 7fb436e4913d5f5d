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
  // Recomposes the button in its pressed or normal look and shows it in the routing canvas.
  void showLook(bool pressedLook);

  std::unique_ptr<SkinBitmap> normalImage;
  std::unique_ptr<SkinBitmap> pressedImage;
  std::int32_t state = idle;
  std::int32_t x = 0, y = 0;
  platform::Rect rect;
  std::int32_t pressShift = 0;

 private:
  // Strictly inside `rect`: the edges do not count.
  bool over(platform::LParam lParam) const;
};

}  // namespace ondamere
