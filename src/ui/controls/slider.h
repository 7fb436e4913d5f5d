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
#include "ui/skin_bitmap.h"

namespace ondamere {

namespace sliderFlag {
inline constexpr std::int32_t centred = 0x01;              // numbers around the middle, default the middle
inline constexpr std::int32_t noDoubleClickReset = 0x02;
inline constexpr std::int32_t track = 0x04;                // every slider of the dialog sets it
inline constexpr std::int32_t twoKnobs = 0x80;
}  // namespace sliderFlag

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
  std::int32_t valueFlags() override { return flags; }
  // Stores the value limited to the track; does not repaint.
  void setValue(std::int32_t value) override;

  // The first knob (x, y), or the middle with the centred flag.
  void takeDefaultPosition();
  // True when the mouse lies on the knob image centred at (cx, cy), edges included.
  bool overKnob(std::int32_t cx, std::int32_t cy, platform::LParam lParam) const;
  // The numbers as they are drawn: the first knob on each axis, and the second knob.
  std::string formatX();
  std::string formatY();
  std::string formatSecond() const;

  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  std::int32_t x = 0, y = 0;
  std::int32_t x2 = 0, y2 = 0;
  std::int32_t shownX = 0, shownY = 0;
  std::unique_ptr<SkinBitmap> knob;
  std::int32_t digitsX = 0, digitsY = 0;
  std::int32_t valueDx = 0, labelDx = 0, valueDy = 0, labelDy = 0;
  std::string label;
  platform::Rect paintRect;
  platform::Rect textRect, text2Rect;  // a right edge of 0: none
  std::int32_t flags = 0;
  std::int32_t mode = 0;
  std::int32_t drag = 0;  // 0 none, 1 the first knob, 2 the second
  std::int32_t dragX = 0, dragY = 0;
  std::int32_t dragMouseX = 0, dragMouseY = 0;

 private:
  bool has(std::int32_t flag) const { return (flags & flag) != 0; }
  std::int32_t width() const { return right - left; }
  std::int32_t height() const { return bottom - top; }
  std::int32_t knobWidth() const { return knob ? knob->width : 0; }
  std::int32_t knobHeight() const { return knob ? knob->height : 0; }
  platform::Point secondKnob() const;
  bool overAnyKnob(platform::LParam lParam) const;
  bool dragStep(platform::LParam lParam);
  void drawTrack(platform::Canvas* compose);
  void limitPositions();
};

}  // namespace ondamere
