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
      knob(std::make_unique<SkinBitmap>(s.instance, s.paintDC, knobId)),
      label(labelText.substr(0, 59)),
      flags(flagWord) {
  command = commandNumber;
  valueDx = std::int32_t(valuePosition >> 16) - 0x8000;
  valueDy = std::int32_t(valuePosition & 0xFFFF) - 0x8000;
  labelDx = std::int32_t(labelPosition >> 16) - 0x8000;
  labelDy = std::int32_t(labelPosition & 0xFFFF) - 0x8000;

  left = rect.left;
  top = rect.top;
  right = rect.right - rect.left < 10 ? rect.left : rect.right;
  bottom = rect.bottom - rect.top < 10 ? rect.top : rect.bottom;
  mode = (right != left ? 1 : 0) + (bottom != top ? 2 : 0);

  if (has(sliderFlag::centred)) {
    digitsX = decimalLength(width() / 2);
    digitsY = decimalLength(height() / 2);
  } else {
    digitsX = width() == 100 ? 2 : decimalLength(width());
    digitsY = height() == 100 ? 2 : decimalLength(height());
  }

  const std::int32_t kw = knobWidth(), kh = knobHeight();
  const bool isPad = mode == pad;
  paintRect.left = isPad && kw <= 12 ? left - 6 : left - kw / 2;
  paintRect.right = isPad && kw <= 12 ? right + 7 : right + kw / 2 + 1;
  paintRect.top = isPad && kh <= 12 ? top - 6 : top - kh / 2;
  paintRect.bottom = isPad && kh <= 12 ? bottom + 7 : bottom + kh / 2 + 1;
  if (isPad) {  // room for the numbers that follow the crossing
    paintRect.left -= 6 * digitsY + 1;
    paintRect.right += 6 * digitsX - 3;
    paintRect.top -= 11;
  }
  takeDefaultPosition();
}

void Slider::takeDefaultPosition() {
  const bool centred = has(sliderFlag::centred);
  x = centred ? width() / 2 : 0;
  y = centred ? height() / 2 : 0;
}

std::int32_t Slider::valueWidth() { return mode == pad ? 16 : 8; }

std::int32_t Slider::getValue() {
  const bool two = has(sliderFlag::twoKnobs);
  switch (mode) {
    case pad: return packTwo(kPadFields, x, y);
    case vertical: return two ? packTwo(kTwoKnobFields, y, y2) : y;
    default: return two ? packTwo(kTwoKnobFields, x, x2) : x;
  }
}

std::int32_t Slider::valueRange() {
  switch (mode) {
    case pad: return ((height() & 0xFF) << 8) | (width() & 0xFF);
    case vertical: return height();
    default: return width();
  }
}

void Slider::setValue(std::int32_t a) {
  const bool two = has(sliderFlag::twoKnobs);
  if (mode == pad) {
    x = part(kPadFields, 0, a);
    y = part(kPadFields, 1, a);
  } else if (mode == vertical) {
    y = two ? part(kTwoKnobFields, 0, a) : a;
    if (two) y2 = part(kTwoKnobFields, 1, a);
  } else {
    x = two ? part(kTwoKnobFields, 0, a) : a;
    if (two) x2 = part(kTwoKnobFields, 1, a);
  }
  x = std::clamp(x, 0, width());
  x2 = std::clamp(x2, 0, width());
  y = std::clamp(y, 0, height());
  y2 = std::clamp(y2, 0, height());
}

std::string Slider::formatX() {
  shownX = shown(x, width(), has(sliderFlag::centred));
  if (digitsX == 3) return atLeastDigits(shownX, 3);
  return atLeastDigits(shownX, 2, !(shownX < 0 || mode == pad));
}

std::string Slider::formatY() {
  shownY = shown(y, height(), has(sliderFlag::centred));
  if (digitsY == 3) return atLeastDigits(shownY, 3);
  return atLeastDigits(shownY, 2, !(shownY < 0 || mode == pad));
}

std::string Slider::formatSecond() const { return atLeastDigits(x2, width() >= 110 ? 3 : 2); }

bool Slider::overKnob(std::int32_t cx, std::int32_t cy, LParam lParam) const {
  const platform::Point m = mousePosition(lParam);
  const std::int32_t hw = knobWidth() / 2, hh = knobHeight() / 2;
  return cx - hw <= m.x && m.x <= cx + hw && cy - hh <= m.y && m.y <= cy + hh;
}

platform::Point Slider::secondKnob() const {
  return mode == vertical ? platform::Point{left + x, top + y2} : platform::Point{left + x2, top + y};
}

bool Slider::overAnyKnob(LParam lParam) const {
  if (overKnob(left + x, top + y, lParam)) return true;
  const platform::Point second = secondKnob();
  return has(sliderFlag::twoKnobs) && overKnob(second.x, second.y, lParam);
}

void Slider::limitPositions() {
  x = std::clamp(x, 0, width());
  y = std::clamp(y, 0, height());
  x2 = std::max(x2, 0);
  y2 = std::max(y2, 0);
  if (!has(sliderFlag::twoKnobs)) return;
  x2 = std::min(x2, width());
  y2 = std::min(y2, height());
  if (mode == vertical) {
    y = std::max(y, kVerticalKnobSpacing);
    if (y < y2 + kVerticalKnobSpacing) y2 = y - kVerticalKnobSpacing;
  } else {
    const std::int32_t gap = knobWidth() + 1;
    x = std::max(x, gap);
    if (x < x2 + gap) x2 = x - gap;
  }
}

void Slider::drawTrack(Canvas* compose) {
  const UiSurface& s = *surface;
  const bool centred = has(sliderFlag::centred);
  auto numberRect = [&](std::int32_t w) {
    return Rect{left + valueDx, top - valueDy + 2, left + valueDx + w + 3, top - valueDy + 11};
  };
  if (mode == vertical) {
    bevelLine(compose, left + 1, top, left + 1, bottom);
    textRect = numberRect(height() == 100 && !centred ? 18 : 6 * digitsY);
    if (centred) {
      platform::setPixel(compose, left - 1, top + height() / 2, skinColor::bevelDark);
      platform::setPixel(compose, left - 1, top + height() / 2 + 1, skinColor::bevelDark);
    }
    paper(s, compose, textRect);
    blackText(compose, left + valueDx, top - valueDy, formatY());
  } else if (mode == horizontal) {
    bevelLine(compose, left, top, right, top);
    textRect = numberRect(width() == 100 && !centred ? 18 : 6 * digitsX);
    if (centred) {
      platform::setPixel(compose, left + width() / 2 + 1, top - 2, skinColor::bevelDark);
      platform::setPixel(compose, left + width() / 2, top - 2, skinColor::bevelDark);
    }
    if (has(sliderFlag::twoKnobs)) {
      textRect.right = left + valueDx + 22;
      text2Rect = {left - 25, textRect.top, left - 5, textRect.bottom};
    }
    paper(s, compose, textRect);
    blackText(compose, textRect.left, top - valueDy, formatX());
    if (has(sliderFlag::twoKnobs)) {
      paper(s, compose, text2Rect);
      blackText(compose, text2Rect.left, top - valueDy, formatSecond());
    }
  } else if (mode == pad) {
    const std::int32_t c = left + x + 1, r = top + y;
    bevelLine(compose, c, top, c, bottom);
    bevelLine(compose, left, r, right, r);
    blackText(compose, c + 3, r - 18, formatX());
    blackText(compose, c - 6 * digitsY - 9, r - 15, formatY());
  }
}

void Slider::paint(Canvas* dc) {
  const UiSurface& s = *surface;
  limitPositions();
  if (!visible) {
    paper(s, dc, left - 4, top - labelDy + 1, right + 5, bottom + 6);
    return;
  }
  Canvas* compose = s.composeDC;
  paper(s, compose, paintRect);
  drawTrack(compose);
  const std::int32_t kw = knobWidth(), kh = knobHeight();
  drawTransparent(*knob, compose, left + x - kw / 2, top + y - kh / 2);
  if (has(sliderFlag::twoKnobs)) {
    const platform::Point second = secondKnob();
    drawTransparent(*knob, compose, second.x - kw / 2, second.y - kh / 2);
  }
  blackText(compose, left + labelDx, top - labelDy, label);
  present(dc, compose, paintRect);
  if (textRect.right != 0) present(dc, compose, textRect);
  if (text2Rect.right != 0) present(dc, compose, text2Rect);
  blackText(dc, left + labelDx, top - labelDy, label);  // it may lie outside the copied areas
}

bool Slider::dragStep(LParam lParam) {
  const platform::Point m = mousePosition(lParam);
  std::int32_t nx = std::clamp(dragX + (m.x - dragMouseX), 0, width());
  std::int32_t ny = std::clamp(dragY + (m.y - dragMouseY), 0, height());
  if (drag == 1) {
    if (nx == x && ny == y) return false;
    x = nx;
    y = ny;
    return true;
  }
  if (mode == vertical) {  // the second knob pushes the first ahead of it
    ny = std::min(ny, height() - kVerticalKnobSpacing);
    if (ny > y - kVerticalKnobSpacing) y = ny + kVerticalKnobSpacing;
    if (ny == y2) return false;
    y2 = ny;
    return true;
  }
  const std::int32_t gap = knobWidth() + 1;
  nx = std::min(nx, width() - gap);
  if (nx > x - gap) x = nx + gap;
  if (nx == x2) return false;
  x2 = nx;
  return true;
}

std::int32_t Slider::handleMouse(platform::Window*, std::uint32_t message, platform::WParam wParam, LParam lParam) {
  namespace msg = platform::msg;
  switch (message) {
    case msg::leftButtonDown: {
      const platform::Point m = mousePosition(lParam);
      if (overKnob(left + x, top + y, lParam)) {
        drag = 1;
        dragX = x;
        dragY = y;
        dragMouseX = m.x;
        dragMouseY = m.y;
      }
      const platform::Point second = secondKnob();
      if (has(sliderFlag::twoKnobs) && overKnob(second.x, second.y, lParam)) {
        drag = 2;
        dragX = second.x - left;
        dragY = second.y - top;
        dragMouseX = m.x;
        dragMouseY = m.y;
      }
      return 0;
    }
    case msg::mouseMove:
      if (drag != 0 && wParam == platform::mouseKey::left) {
        if (dragStep(lParam)) {
          repaintControl(*this);
          showStatus(*this, true);
          postCommand(*this, command);
          return 1;
        }
      } else if (drag != 0) {
        drag = 0;  // another button or a key: the drag ends
      }
      showStatus(*this, overAnyKnob(lParam));
      return 0;
    case msg::leftButtonUp:
      drag = 0;
      return 0;
    case msg::leftButtonDoubleClick:
      if (has(sliderFlag::noDoubleClickReset) || !overKnob(left + x, top + y, lParam)) return 0;
      takeDefaultPosition();
      repaintControl(*this);
      postCommand(*this, command);
      return 1;
    default:
      return 0;
  }
}

}  // namespace ondamere
