// SPDX-License-Identifier: MIT
#pragma once
// The slider: a horizontal or vertical track with a knob, a horizontal track with two knobs (the
// second stays behind the first), or a two-dimensional pad whose knob is the crossing of two
// track lines. The value is the knob's distance in pixels from the start of the track.
//
// The rectangle decides the shape: a side shorter than 10 pixels collapses to 0, so (x, y, 100, 0)
// is horizontal, (x, y, 0, 100) vertical and (x, y, 50, 50) a pad. Dragging a knob repaints the
// slider and posts its command at every changing move; a double-click on the first knob takes the
// default position (the middle for a centred slider) unless kNoDoubleClickReset is set.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/geometry.h"
#include "ui/control.h"
#include "ui/control_flags.h"
#include "ui/skin_bitmap.h"

namespace ondamere {

// The constructor's position words: dx + 0x8000 in the high half, dy + 0x8000 in the low half.
constexpr std::uint32_t sliderOffset(std::int32_t dx, std::int32_t dy) {
  return (std::uint32_t(dx + 0x8000) << 16) | (std::uint32_t(dy + 0x8000) & 0xFFFF);
}

class Slider : public Control {
 public:
  enum Mode : std::int32_t { horizontal = 1, vertical = 2, pad = 3 };

  // The number is drawn at (left + dx, top - dy) of `valuePosition` and the label likewise.
  Slider(UiSurface& surface, std::uint32_t knobId, const platform::Rect& rect, std::int32_t flags,
         std::uint32_t valuePosition, std::string_view label, std::uint32_t labelPosition, std::string_view statusText,
         std::int32_t command);

  std::int32_t handleMouse(platform::Window* window, std::uint32_t message, platform::WParam wParam,
                           platform::LParam lParam) override;
  void paint(platform::Canvas* dc) override;
  // Bits of the value: 8 for a track, 16 for a pad.
  std::int32_t valueWidth() override;
  // The knob's position; two knobs pack the second above bit 9, a pad packs y above bit 7.
  std::int32_t getValue() override;
  std::int32_t valueRange() override;
  std::int32_t valueFlags() override { return flags_; }
  // Stores the value limited to the track; does not repaint.
  void setValue(std::int32_t value) override;

  // The first knob (x, y), or the middle with the centred flag.
  void takeDefaultPosition();
  // True when the mouse lies on the knob image centred at (cx, cy), edges included.
  bool overKnob(std::int32_t cx, std::int32_t cy, platform::LParam lParam) const;
  // The numbers as they are drawn: the first knob on each axis, and the second knob.
  std::string formatX() const;
  std::string formatY() const;
  std::string formatSecond() const;

  // The knobs' distances from the track's start: the first (x, y), the second (x2 or y2, by the
  // track's direction).
  struct Knobs {
    std::int32_t x = 0, y = 0, x2 = 0, y2 = 0;
  };
  const Knobs& knobs() const { return knobs_; }
  // For the random generators, which move knobs as they draw, and tests: the knobs limited to the
  // track. Two knobs are spaced apart at the next paint, as after setValue.
  void placeKnobs(const Knobs& knobs);
  std::int32_t mode() const { return mode_; }
  std::int32_t digitsX() const { return digitsX_; }
  std::int32_t digitsY() const { return digitsY_; }
  // The track (a collapsed side has no length), what a paint covers, the number's and label's offsets.
  platform::Rect track() const { return {left_, top_, right_, bottom_}; }
  const platform::Rect& paintArea() const { return paintRect_; }
  platform::Point valueOffset() const { return {valueDx_, valueDy_}; }
  platform::Point labelOffset() const { return {labelDx_, labelDy_}; }
  // 0 while no knob is dragged, 1 the first, 2 the second.
  std::int32_t draggedKnob() const { return drag_; }

 private:
  // Where the numbers go: beside the track, and the second knob's; a right edge of 0: none.
  struct NumberAreas {
    platform::Rect first, second;
  };
  bool has(std::int32_t flag) const { return (flags_ & flag) != 0; }
  std::int32_t width() const { return right_ - left_; }
  std::int32_t height() const { return bottom_ - top_; }
  std::int32_t knobWidth() const { return knob_ ? knob_->width : 0; }
  std::int32_t knobHeight() const { return knob_ ? knob_->height : 0; }
  platform::Point secondKnob() const;
  bool overAnyKnob(platform::LParam lParam) const;
  bool dragStep(platform::LParam lParam);
  NumberAreas numberAreas() const;
  void drawTrack(platform::Canvas* compose) const;
  void limitToTrack();
  void keepKnobsApart();

  std::int32_t left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
  Knobs knobs_;
  std::unique_ptr<SkinBitmap> knob_;
  std::int32_t digitsX_ = 0, digitsY_ = 0;
  std::int32_t valueDx_ = 0, labelDx_ = 0, valueDy_ = 0, labelDy_ = 0;
  std::string label_;
  platform::Rect paintRect_;
  std::int32_t flags_ = 0;
  std::int32_t mode_ = 0;
  std::int32_t drag_ = 0;  // 0 none, 1 the first knob, 2 the second
  std::int32_t dragX_ = 0, dragY_ = 0;
  std::int32_t dragMouseX_ = 0, dragMouseY_ = 0;
};

}  // namespace ondamere
