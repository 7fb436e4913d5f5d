// SPDX-License-Identifier: MIT
#include "ui/controls/strip_selector.h"

#include <algorithm>
#include <cstdio>

#include "platform/graphics.h"
#include "ui/dialog_geometry.h"
#include "ui/skin_drawing.h"
#include "ui/ui_surface.h"

namespace ondamere {
namespace {

constexpr std::int32_t kPanelWidth = 198;
constexpr std::int32_t kPanelCellWidth = 44;
constexpr std::int32_t kPanelCellHeight = 36;

// One half of a position word: biased by 0x8000.
std::int32_t unbias(std::uint32_t half) { return std::int32_t(half & 0xFFFF) - 0x8000; }

bool isOdd(std::int32_t v) { return v % 2 != 0; }

}  // namespace

StripSelector::StripSelector(UiSurface& s, platform::Rect rect, std::uint32_t imageId, std::uint32_t labelPosition,
                             std::string_view text, std::int32_t minimumArgument, std::int32_t maximumArgument,
                             std::string_view statusText, std::int32_t commandNumber, std::int32_t flagBits)
    : Control(s, statusText), flags_(flagBits) {
  strip_ = std::make_unique<SkinBitmap>(s.instance, s.paintDC, imageId);
  const std::int32_t side = grid() ? kGridCell : strip_->height;
  frame_ = {rect.left, rect.top, rect.left + side, rect.top + side};
  hiddenArea_ = {rect.left, rect.top, rect.left + rect.right, rect.top + rect.bottom};
  minimum_ = value_ = minimumArgument;
  if (maximumArgument > 0) {
    maximum_ = maximumArgument;
  } else {
    maximum_ = -maximumArgument;
    pressLook_ = 1;
  }
  command = commandNumber;
  labelDx_ = unbias(labelPosition >> 16);
  labelDy_ = unbias(labelPosition);
  label_ = std::string(text.substr(0, kMaxLabel));
}

void StripSelector::setValue(std::int32_t a) {
  const std::int64_t v = std::int64_t(a) + minimum_;
  value_ = std::int32_t(std::clamp<std::int64_t>(v, minimum_, std::max(minimum_, maximum_)));
}

void StripSelector::paint(platform::Canvas* dc) {
  if (!visible) {
    if (surface->background)
      tile(*surface->background, dc, hiddenArea_.left, hiddenArea_.top, hiddenArea_.right, hiddenArea_.bottom);
    return;
  }
  if (grid()) {
    if (value_ < 0) return;  // written unlimited by a generator: no cell to show
    copyBlock(*strip_, dc, frame_.left, frame_.top, frame_.right, frame_.bottom, (value_ % 4) * kGridCell,
              (value_ / 4) * kGridCell);
    return;
  }
  // A value_ past the strip_ (a generator's spirality of 10, say) draws nothing at all.
  const std::int32_t h = strip_->height;
  if (value_ < 0 || std::int64_t(value_ + 1) * h > strip_->width) return;
  if (flags_ & kTransparentFrame) {
    platform::Canvas* compose = surface->composeDC;
    if (surface->background) tile(*surface->background, compose, frame_.left, frame_.top, frame_.right, frame_.bottom);
    copyColumnsTransparent(*strip_, compose, value_ * h, (value_ + 1) * h, frame_.left, frame_.top);
    present(dc, compose, frame_);
  } else {
    copyColumns(*strip_, dc, value_ * h, (value_ + 1) * h, frame_.left, frame_.top);
  }
  drawText(dc, frame_.left + labelDx_, frame_.top - labelDy_, label_);
}

void StripSelector::step(std::int32_t v) {
  value_ = v;
  if (value_ > maximum_) value_ = minimum_;
  if (value_ < 0) value_ = maximum_;
  repaintControl(*this);  // into the routing canvas
}

std::int32_t StripSelector::handleMouse(platform::Window*, std::uint32_t message, platform::WParam,
                                        platform::LParam lParam) {
  namespace msg = platform::msg;
  if (!inside(frame_, lParam)) {
    if (message == msg::mouseMove) showStatus(*this, false);
    if (pressLook_ && isOdd(value_)) {  // the press is cancelled: back to rest, silently
      --value_;
      repaintControl(*this);
    }
    return 0;
  }
  if (message == msg::mouseMove) {
    showStatus(*this, true);
    return 0;
  }
  if (grid()) {
    if (message == msg::leftButtonDown) return chooseFromGrid();
    if (message == msg::rightButtonDown) postCommand(*this, command + 1);
    return 0;
  }
  switch (message) {
    case msg::leftButtonDown:
    case msg::rightButtonDown:
      step(message == msg::leftButtonDown ? value_ + 1 : value_ - 1);
      if (!pressLook_) postCommand(*this, command);
      return 1;
    case msg::leftButtonUp:
    case msg::rightButtonUp:
      if (!pressLook_ || !isOdd(value_)) return 0;
      step(message == msg::leftButtonUp ? value_ + 1 : value_ - 1);
      postCommand(*this, command);
      return 1;
    default:
      return 0;  // a double-click's second press among them
  }
}

std::int32_t StripSelector::chooseFromGrid() {
  const platform::Size size{kPanelWidth, (maximum_ / 4) * kPanelCellHeight + 50};
  const std::int32_t result = runPopupPanel(*this, frame_, size, *this, 0);
  if (result == 0) return 0;  // closed without a choice (or a click at the panel's very corner)
  const platform::Point at = mousePosition(result);
  const std::int32_t column = std::max(0, (at.x - 9) / kPanelCellWidth);
  const std::int32_t row = std::max(0, (at.y - 5) / kPanelCellHeight);
  value_ = std::min(column + 4 * row, maximum_);
  repaintControl(*this);
  postCommand(*this, command);
  return 1;
}

void StripSelector::paintPanel(platform::Canvas* dc) {
  for (std::int32_t i = 0; i <= maximum_; ++i) {
    const std::int32_t cx = (i % 4) * kPanelCellWidth;
    const std::int32_t cy = (i / 4) * kPanelCellHeight;
    copyBlock(*strip_, dc, cx + 18, cy + 10, cx + 44, cy + 36, (i % 4) * kGridCell, (i / 4) * kGridCell);
    char number[16];
    std::snprintf(number, sizeof number, "%.2i", int(i + 1));
    drawText(dc, cx + 4, cy + 12, number);
  }
}

}  // namespace ondamere
