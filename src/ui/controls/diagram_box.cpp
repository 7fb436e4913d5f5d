// SPDX-License-Identifier: MIT
#include "ui/controls/diagram_box.h"

#include "ui/dialog_geometry.h"
#include "ui/skin_drawing.h"

namespace ondamere {

DiagramBox::DiagramBox(UiSurface& s, const platform::Rect& rect, std::string_view status)
    : Control(s, status), frame_(rect) {
  inputEnabled = 0;
}

void DiagramBox::paint(platform::Canvas* dc) {
  // The end points are not drawn, so the edges overrun where they must meet.
  const auto [left, top, right, bottom] = frame_;
  etchedLine(dc, left, top, left, bottom);
  etchedLine(dc, left + 1, top, right, top);
  etchedLine(dc, right, top, right, bottom + 2);
  etchedLine(dc, left, bottom, right + 1, bottom);
}

std::int32_t DiagramBox::handleMouse(platform::Window*, std::uint32_t message, platform::WParam,
                                     platform::LParam lParam) {
  if (message != platform::msg::mouseMove) return 0;
  const bool in = inside(frame_, lParam);
  showStatus(*this, in);
  return in ? 1 : 0;
}

}  // namespace ondamere
