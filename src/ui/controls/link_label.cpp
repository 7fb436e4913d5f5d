// SPDX-License-Identifier: MIT
#include "ui/controls/link_label.h"

#include "platform/graphics.h"
#include "ui/dialog_geometry.h"
#include "ui/dialog_resources.h"
#include "ui/skin_drawing.h"

namespace ondamere {
namespace {
constexpr platform::Color kLinkBlue = platform::rgb(0, 0, 255);
constexpr platform::Color kVisitedPurple = platform::rgb(128, 0, 128);
}  // namespace

LinkLabel::LinkLabel(UiSurface& s, platform::Point position, std::string_view linkText, std::int32_t commandNumber,
                     std::string_view status)
    : Control(s, status), text_(linkText.substr(0, kMaxLinkText)) {
  command = commandNumber;
  createDialogFonts();
  const BorrowedCanvas dc(s);
  platform::Font* previous = platform::selectFont(dc.get(), underlinedDialogFont());
  const platform::Size extent = platform::textExtent(dc.get(), text_);
  platform::selectFont(dc.get(), previous);
  area_ = {position.x, position.y, position.x + extent.width, position.y + extent.height};
}

void LinkLabel::paint(platform::Canvas* dc) {
  platform::Font* previous = platform::selectFont(dc, underlinedDialogFont());
  platform::setTextColor(dc, visited_ ? kVisitedPurple : kLinkBlue);
  platform::setBackgroundMode(dc, platform::BackgroundMode::Transparent);
  drawText(dc, area_.left, area_.top, text_);
  platform::setTextColor(dc, skinColor::outlineBlack);
  platform::selectFont(dc, previous);
}

std::int32_t LinkLabel::handleMouse(platform::Window*, std::uint32_t message, platform::WParam,
                                    platform::LParam lParam) {
  const bool in = inside(area_, lParam);
  if (message == platform::msg::mouseMove) {
    showStatus(*this, in);
    if (!in) return 0;
    platform::setCursor(handCursor());
    return 1;
  }
  if (message == platform::msg::leftButtonDown && in) {
    visited_ = true;  // purple from the next paint on
    if (command != 0) postCommand(*this, command);
    return 1;
  }
  return 0;
}

}  // namespace ondamere
