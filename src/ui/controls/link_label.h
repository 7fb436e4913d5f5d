// SPDX-License-Identifier: MIT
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
  // The text is measured in the underlined dialog font at once: its extent is the link's area.
  LinkLabel(UiSurface& surface, platform::Point position, std::string_view text, std::int32_t command,
            std::string_view statusText);

  // Over the area, edges included: a move shows the text and the hand, a press posts the command.
  std::int32_t handleMouse(platform::Window* window, std::uint32_t message, platform::WParam wParam,
                           platform::LParam lParam) override;
  void paint(platform::Canvas* dc) override;

  bool visited() const { return visited_; }
  // From the text's top-left corner to its extent.
  const platform::Rect& area() const { return area_; }

 private:
  bool visited_ = false;
  platform::Rect area_;
  std::string text_;
};

}  // namespace ondamere
