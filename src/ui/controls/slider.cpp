// SPDX-License-Identifier: MIT
#include "ui/controls/slider.h"

#include <algorithm>
#include <cstdio>

#include "presets/parameter_set.h"
#include "ui/dialog_geometry.h"
#include "ui/skin_drawing.h"
#include "ui/ui_surface.h"

namespace ondamere {
namespace {
using platform::Canvas;
using platform::LParam;
using platform::Rect;

constexpr std::int32_t kVerticalKnobSpacing = 24;  // between the two knobs of a vertical slider

std::int32_t decimalLength(std::int32_t n) { return std::int32_t(std::to_string(n).size()); }

// wsprintfA's "%0.Ni": at least N digits, leading zeros after the sign ("%0.2i" of -5 is "-05").
std::string atLeastDigits(std::int32_t value, int digits, bool leadingSpace = false) {
  char text[16];
  std::snprintf(text, sizeof text, leadingSpace ? " %.*d" : "%.*d", digits, int(value));
  return text;
}

void paper(const UiSurface& s, Canvas* dc, std::int32_t left, std::int32_t top, std::int32_t right,
           std::int32_t bottom) {
  if (s.background) tile(*s.background, dc, left, top, right, bottom);
}
void paper(const UiSurface& s, Canvas* dc, const Rect& r) { paper(s, dc, r.left, r.top, r.right, r.bottom); }

void blackText(Canvas* dc, std::int32_t x, std::int32_t y, std::string_view text) {
  platform::setTextColor(dc, skinColor::outlineBlack);
  drawText(dc, x, y, text);
}

// One knob position of a pad's or two knobs' value (parameter_set.h declares how they pack).
std::int32_t part(const SubFields& fields, int which, std::int32_t value) {
  return std::int32_t(subFieldOf(std::uint32_t(value), fields[which]));
}

// The number shown for a position: centred sliders count from the middle of the range.
std::int32_t shown(std::int32_t position, std::int32_t range, bool centred) {
  return centred ? position - range / 2 : position;
}
}  // namespace

Slider::Slider(UiSurface& s, std::uint32_t knobId, const Rect& rect, std::int32_t flagWord,
               std::uint32_t valuePosition, std::string_view labelText, std::uint32_t labelPosition,
               std::string_view status, std::int32_t commandNumber)
    : Control(s, status),
      knob_(std::make_unique<SkinBitmap>(s.instance, s.paintDC, knobId)),
      label_(labelText.substr(0, 59)),
      flags_(flagWord) {
  command = commandNumber;
  valueDx_ = std::int32_t(valuePosition >> 16) - 0x8000;
  valueDy_ = std::int32_t(valuePosition & 0xFFFF) - 0x8000;
  labelDx_ = std::int32_t(labelPosition >> 16) - 0x8000;
  labelDy_ = std::int32_t(labelPosition & 0xFFFF) - 0x8000;

  left_ = rect.left;
  top_ = rect.top;
  right_ = rect.right - rect.left < 10 ? rect.left : rect.right;
  bottom_ = rect.bottom - rect.top < 10 ? rect.top : rect.bottom;
  mode_ = (right_ != left_ ? 1 : 0) + (bottom_ != top_ ? 2 : 0);

  if (has(sliderFlag::centred)) {
    digitsX_ = decimalLength(width() / 2);
    digitsY_ = decimalLength(height() / 2);
  } else {
    digitsX_ = width() == 100 ? 2 : decimalLength(width());
    digitsY_ = height() == 100 ? 2 : decimalLength(height());
  }

  const std::int32_t kw = knobWidth(), kh = knobHeight();
  const bool isPad = mode_ == pad;
  paintRect_.left = isPad && kw <= 12 ? left_ - 6 : left_ - kw / 2;
  paintRect_.right = isPad && kw <= 12 ? right_ + 7 : right_ + kw / 2 + 1;
  paintRect_.top = isPad && kh <= 12 ? top_ - 6 : top_ - kh / 2;
  paintRect_.bottom = isPad && kh <= 12 ? bottom_ + 7 : bottom_ + kh / 2 + 1;
  if (isPad) {  // room for the numbers that follow the crossing
    paintRect_.left -= 6 * digitsY_ + 1;
    paintRect_.right += 6 * digitsX_ - 3;
    paintRect_.top -= 11;
  }
  takeDefaultPosition();
}

void Slider::takeDefaultPosition() {
  const bool centred = has(sliderFlag::centred);
  knobs_.x = centred ? width() / 2 : 0;
  knobs_.y = centred ? height() / 2 : 0;
}

std::int32_t Slider::valueWidth() { return mode_ == pad ? 16 : 8; }

std::int32_t Slider::getValue() {
  const bool two = has(sliderFlag::twoKnobs);
  switch (mode_) {
    case pad: return packTwo(kPadFields, knobs_.x, knobs_.y);
    case vertical: return two ? packTwo(kTwoKnobFields, knobs_.y, knobs_.y2) : knobs_.y;
    default: return two ? packTwo(kTwoKnobFields, knobs_.x, knobs_.x2) : knobs_.x;
  }
}

std::int32_t Slider::valueRange() {
  switch (mode_) {
    case pad: return ((height() & 0xFF) << 8) | (width() & 0xFF);
    case vertical: return height();
    default: return width();
  }
}

void Slider::setValue(std::int32_t a) {
  const bool two = has(sliderFlag::twoKnobs);
  if (mode_ == pad) {
    knobs_.x = part(kPadFields, 0, a);
    knobs_.y = part(kPadFields, 1, a);
  } else if (mode_ == vertical) {
    knobs_.y = two ? part(kTwoKnobFields, 0, a) : a;
    if (two) knobs_.y2 = part(kTwoKnobFields, 1, a);
  } else {
    knobs_.x = two ? part(kTwoKnobFields, 0, a) : a;
    if (two) knobs_.x2 = part(kTwoKnobFields, 1, a);
  }
  limitToTrack();
}

void Slider::placeKnobs(const Knobs& knobs) {
  knobs_ = knobs;
  limitToTrack();
}

void Slider::limitToTrack() {
  knobs_.x = std::clamp(knobs_.x, 0, width());
  knobs_.x2 = std::clamp(knobs_.x2, 0, width());
  knobs_.y = std::clamp(knobs_.y, 0, height());
  knobs_.y2 = std::clamp(knobs_.y2, 0, height());
}

std::string Slider::formatX() const {
  const std::int32_t shownX = shown(knobs_.x, width(), has(sliderFlag::centred));
  if (digitsX_ == 3) return atLeastDigits(shownX, 3);
  return atLeastDigits(shownX, 2, !(shownX < 0 || mode_ == pad));
}

std::string Slider::formatY() const {
  const std::int32_t shownY = shown(knobs_.y, height(), has(sliderFlag::centred));
  if (digitsY_ == 3) return atLeastDigits(shownY, 3);
  return atLeastDigits(shownY, 2, !(shownY < 0 || mode_ == pad));
}

std::string Slider::formatSecond() const { return atLeastDigits(knobs_.x2, width() >= 110 ? 3 : 2); }

bool Slider::overKnob(std::int32_t cx, std::int32_t cy, LParam lParam) const {
  const platform::Point m = mousePosition(lParam);
  const std::int32_t hw = knobWidth() / 2, hh = knobHeight() / 2;
  return cx - hw <= m.x && m.x <= cx + hw && cy - hh <= m.y && m.y <= cy + hh;
}

platform::Point Slider::secondKnob() const {
  return mode_ == vertical ? platform::Point{left_ + knobs_.x, top_ + knobs_.y2} : platform::Point{left_ + knobs_.x2, top_ + knobs_.y};
}

bool Slider::overAnyKnob(LParam lParam) const {
  if (overKnob(left_ + knobs_.x, top_ + knobs_.y, lParam)) return true;
  const platform::Point second = secondKnob();
  return has(sliderFlag::twoKnobs) && overKnob(second.x, second.y, lParam);
}

// The first knob pushes the second one back to keep their distance. A paint does it, not
// setValue: until then a value's knobs stay as given, and are packed and hit where they are.
void Slider::keepKnobsApart() {
  if (!has(sliderFlag::twoKnobs)) return;
  limitToTrack();
  if (mode_ == vertical) {
    knobs_.y = std::max(knobs_.y, kVerticalKnobSpacing);
    if (knobs_.y < knobs_.y2 + kVerticalKnobSpacing) knobs_.y2 = knobs_.y - kVerticalKnobSpacing;
  } else {
    const std::int32_t gap = knobWidth() + 1;
    knobs_.x = std::max(knobs_.x, gap);
    if (knobs_.x < knobs_.x2 + gap) knobs_.x2 = knobs_.x - gap;
  }
}

Slider::NumberAreas Slider::numberAreas() const {
  const bool centred = has(sliderFlag::centred);
  auto numberRect = [&](std::int32_t w) {
    return Rect{left_ + valueDx_, top_ - valueDy_ + 2, left_ + valueDx_ + w + 3, top_ - valueDy_ + 11};
  };
  NumberAreas areas;
  if (mode_ == vertical) {
    areas.first = numberRect(height() == 100 && !centred ? 18 : 6 * digitsY_);
  } else if (mode_ == horizontal) {
    areas.first = numberRect(width() == 100 && !centred ? 18 : 6 * digitsX_);
    if (has(sliderFlag::twoKnobs)) {
      areas.first.right = left_ + valueDx_ + 22;
      areas.second = {left_ - 25, areas.first.top, left_ - 5, areas.first.bottom};
    }
  }
  return areas;
}

void Slider::drawTrack(Canvas* compose) const {
  const UiSurface& s = *surface;
  const bool centred = has(sliderFlag::centred);
  const NumberAreas numbers = numberAreas();
  if (mode_ == vertical) {
    bevelLine(compose, left_ + 1, top_, left_ + 1, bottom_);
    if (centred) {
      platform::setPixel(compose, left_ - 1, top_ + height() / 2, skinColor::bevelDark);
      platform::setPixel(compose, left_ - 1, top_ + height() / 2 + 1, skinColor::bevelDark);
    }
    paper(s, compose, numbers.first);
    blackText(compose, left_ + valueDx_, top_ - valueDy_, formatY());
  } else if (mode_ == horizontal) {
    bevelLine(compose, left_, top_, right_, top_);
    if (centred) {
      platform::setPixel(compose, left_ + width() / 2 + 1, top_ - 2, skinColor::bevelDark);
      platform::setPixel(compose, left_ + width() / 2, top_ - 2, skinColor::bevelDark);
    }
    paper(s, compose, numbers.first);
    blackText(compose, numbers.first.left, top_ - valueDy_, formatX());
    if (has(sliderFlag::twoKnobs)) {
      paper(s, compose, numbers.second);
      blackText(compose, numbers.second.left, top_ - valueDy_, formatSecond());
    }
  } else if (mode_ == pad) {
    const std::int32_t c = left_ + knobs_.x + 1, r = top_ + knobs_.y;
    bevelLine(compose, c, top_, c, bottom_);
    bevelLine(compose, left_, r, right_, r);
    blackText(compose, c + 3, r - 18, formatX());
    blackText(compose, c - 6 * digitsY_ - 9, r - 15, formatY());
  }
}

void Slider::paint(Canvas* dc) {
  const UiSurface& s = *surface;
  keepKnobsApart();  // all a paint changes; whatever moves a knob limits it to the track
  if (!visible) {
    paper(s, dc, left_ - 4, top_ - labelDy_ + 1, right_ + 5, bottom_ + 6);
    return;
  }
  Canvas* compose = s.composeDC;
  paper(s, compose, paintRect_);
  drawTrack(compose);
  const std::int32_t kw = knobWidth(), kh = knobHeight();
  drawTransparent(*knob_, compose, left_ + knobs_.x - kw / 2, top_ + knobs_.y - kh / 2);
  if (has(sliderFlag::twoKnobs)) {
    const platform::Point second = secondKnob();
    drawTransparent(*knob_, compose, second.x - kw / 2, second.y - kh / 2);
  }
  blackText(compose, left_ + labelDx_, top_ - labelDy_, label_);
  present(dc, compose, paintRect_);
  const NumberAreas numbers = numberAreas();
  if (numbers.first.right != 0) present(dc, compose, numbers.first);
  if (numbers.second.right != 0) present(dc, compose, numbers.second);
  blackText(dc, left_ + labelDx_, top_ - labelDy_, label_);  // it may lie outside the copied areas
}

bool Slider::dragStep(LParam lParam) {
  const platform::Point m = mousePosition(lParam);
  std::int32_t nx = std::clamp(dragX_ + (m.x - dragMouseX_), 0, width());
  std::int32_t ny = std::clamp(dragY_ + (m.y - dragMouseY_), 0, height());
  if (drag_ == 1) {
    if (nx == knobs_.x && ny == knobs_.y) return false;
    knobs_.x = nx;
    knobs_.y = ny;
    return true;
  }
  if (mode_ == vertical) {  // the second knob_ pushes the first ahead of it
    ny = std::min(ny, height() - kVerticalKnobSpacing);
    if (ny > knobs_.y - kVerticalKnobSpacing) knobs_.y = ny + kVerticalKnobSpacing;
    if (ny == knobs_.y2) return false;
    knobs_.y2 = ny;
    return true;
  }
  const std::int32_t gap = knobWidth() + 1;
  nx = std::min(nx, width() - gap);
  if (nx > knobs_.x - gap) knobs_.x = nx + gap;
  if (nx == knobs_.x2) return false;
  knobs_.x2 = nx;
  return true;
}

std::int32_t Slider::handleMouse(platform::Window*, std::uint32_t message, platform::WParam wParam, LParam lParam) {
  namespace msg = platform::msg;
  switch (message) {
    case msg::leftButtonDown: {
      const platform::Point m = mousePosition(lParam);
      if (overKnob(left_ + knobs_.x, top_ + knobs_.y, lParam)) {
        drag_ = 1;
        dragX_ = knobs_.x;
        dragY_ = knobs_.y;
        dragMouseX_ = m.x;
        dragMouseY_ = m.y;
      }
      const platform::Point second = secondKnob();
      if (has(sliderFlag::twoKnobs) && overKnob(second.x, second.y, lParam)) {
        drag_ = 2;
        dragX_ = second.x - left_;
        dragY_ = second.y - top_;
        dragMouseX_ = m.x;
        dragMouseY_ = m.y;
      }
      return 0;
    }
    case msg::mouseMove:
      if (drag_ != 0 && wParam == platform::mouseKey::left) {
        if (dragStep(lParam)) {
          repaintControl(*this);
          showStatus(*this, true);
          postCommand(*this, command);
          return 1;
        }
      } else if (drag_ != 0) {
        drag_ = 0;  // another button or a key: the drag_ ends
      }
      showStatus(*this, overAnyKnob(lParam));
      return 0;
    case msg::leftButtonUp:
      drag_ = 0;
      return 0;
    case msg::leftButtonDoubleClick:
      if (has(sliderFlag::noDoubleClickReset) || !overKnob(left_ + knobs_.x, top_ + knobs_.y, lParam)) return 0;
      takeDefaultPosition();
      repaintControl(*this);
      postCommand(*this, command);
      return 1;
    default:
      return 0;
  }
}

}  // namespace ondamere
