// SPDX-License-Identifier: MIT
#pragma once
// A selector that shows one square frame of an image and changes its value on clicks.
//
// Strip style: frame v is the square of side h (the image's height) at image columns v * h to
// v * h + h - 1. As a toggle (a non-positive maximum argument) even values rest and the odd value
// after each is the look shown while the button is held: a left press shows v + 1, the release
// over the frame moves on to v + 2 (wrapping to 0 past `maximum`) and posts the command; leaving
// with the button held returns to v silently. The right button steps the other way.
// Grid style (kGridStyle): the image is a grid of 26 x 26 cells, four a row; a left press opens a
// popup grid of every value, a right press posts `command` + 1 and leaves the value alone.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/geometry.h"
#include "ui/control.h"
#include "ui/control_flags.h"
#include "ui/popup_panel.h"
#include "ui/skin_bitmap.h"

namespace ondamere {

class StripSelector : public Control, private PopupContents {
 public:
  static constexpr std::int32_t kGridStyle = stripFlag::gridStyle;
  static constexpr std::int32_t kTransparentFrame = stripFlag::transparentFrame;
  static constexpr std::int32_t kGridCell = 26;
  static constexpr std::size_t kMaxLabel = 39;

  // `rect` is (x, y, width, height): the frame's corner, and the area covered with the paper while
  // hidden. `labelPosition` holds dx + 0x8000 in its high and dy + 0x8000 in its low half. A
  // `maximumArgument` of 0 or below gives the maximum -maximumArgument and the toggle's press look.
  StripSelector(UiSurface& surface, platform::Rect rect, std::uint32_t imageId, std::uint32_t labelPosition,
                std::string_view label, std::int32_t minimum, std::int32_t maximumArgument,
                std::string_view statusText, std::int32_t command, std::int32_t flags);

  std::int32_t handleMouse(platform::Window* window, std::uint32_t message, platform::WParam wParam,
                           platform::LParam lParam) override;
  void paint(platform::Canvas* dc) override;
  std::int32_t getValue() override { return value_ - minimum_; }
  void setValue(std::int32_t a) override;

  // value = v, wrapping to `minimum` above `maximum` and to `maximum` below 0; then repaints.
  void step(std::int32_t v);

  // The frame shown (with the toggle's press look, an odd one while held).
  std::int32_t value() const { return value_; }
  // For the random generators, which set values as they draw, and tests: stored as it is.
  std::int32_t& movableValue() { return value_; }
  // The image of the frames (the shape selectors share theirs through the bitmap cache).
  SkinBitmap* image() const { return strip_.get(); }
  // How the arguments were taken: the frame's square, the area papered while hidden, the largest
  // value, the toggle's press look (1) or none (0), the label and its offset.
  const platform::Rect& frame() const { return frame_; }
  const platform::Rect& hiddenArea() const { return hiddenArea_; }
  std::int32_t maximum() const { return maximum_; }
  std::int32_t pressLook() const { return pressLook_; }
  const std::string& label() const { return label_; }
  std::int32_t labelDx() const { return labelDx_; }
  std::int32_t labelDy() const { return labelDy_; }

 private:
  bool grid() const { return (flags_ & kGridStyle) != 0; }
  std::int32_t chooseFromGrid();
  void paintPanel(platform::Canvas* dc) override;
  std::int32_t resultOfRelease(platform::LParam lParam) override { return std::int32_t(lParam & 0xFFFFFFFF); }

  std::int32_t value_ = 0;
  platform::Rect frame_;
  platform::Rect hiddenArea_;
  std::int32_t flags_ = 0;
  std::unique_ptr<SkinBitmap> strip_;
  std::int32_t minimum_ = 0;
  std::int32_t maximum_ = 0;
  std::int32_t pressLook_ = 0;
  std::int32_t labelDx_ = 0;
  std::int32_t labelDy_ = 0;
  std::string label_;
};

}  // namespace ondamere
