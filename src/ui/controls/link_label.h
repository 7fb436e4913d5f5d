#pragma once
// An underlined text that posts its command when pressed and shows the hand cursor while the mouse
// rests on it. Blue until it has been used, purple from its next paint on.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/geometry.h"
#include "ui/control.h"

namespace ondamere {

inline constexpr std::size_t kMaxLinkText = 59;

class LinkLabel : public Control {
 public:
  LinkLabel(UiSurface& surface, platform::Point position, std::string_view text, std::int32_t command,
            std::string_view statusText);

  std::int32_t handleMouse(platform::Window* window, std::uint32_t message, platform::WParam wParam,
                           platform::LParam lParam) override;
  // Draws the text and measures it: the link's extent follows its font.
  void paint(platform::Canvas* dc) override;

  std::int32_t visited = 0;
  std::int32_t x = 0, y = 0;
  std::int32_t right = 0, bottom = 0;  // the text's extent at the last paint
  std::string text;
};

}  // namespace ondamere
