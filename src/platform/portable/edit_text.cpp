// SPDX-License-Identifier: MIT
// Text entry of the portable edit fields.
#include "platform/portable/edit_text.h"

#include "platform/portable/system_control_factory.h"

namespace ondamere::platform {
namespace {
constexpr Color kInk = rgb(0, 0, 0);
constexpr Color kWhite = rgb(255, 255, 255);
constexpr Color kHighlight = rgb(0, 120, 215);
}  // namespace

bool EditText::key(std::string& text, WParam k, bool control, bool& consumed) {
  consumed = k != key::enter && k != key::escape && k != key::tab && k != key::f1;
  if (control && k == key::a) {
    selectAll(text);
    noteScreenChanged();
    return false;
  }
  if (k == key::backspace || k == key::del) {
    const bool changed = !text.empty() && (allSelected_ || k == key::backspace);
    if (allSelected_) text.clear();
    else if (changed) text.pop_back();
    allSelected_ = false;
    noteScreenChanged();
    return changed;
  }
  if (k == key::left || k == key::right || k == key::home || k == key::end) {
    allSelected_ = false;
    noteScreenChanged();
  }
  return false;
}

bool EditText::character(std::string& text, WParam code) {
  if (code < 32 || code == 127 || code >= 256) return false;
  if (allSelected_) text.clear();
  allSelected_ = false;
  if (text.size() >= limit_) return false;
  text += char(code);
  noteScreenChanged();
  return true;
}

void EditText::draw(Image& view, const Rect& box, std::int32_t x, std::int32_t y, const std::string& text,
                    bool focused) const {
  Canvas probe;
  const std::int32_t width = textExtent(&probe, text).width;
  const bool lit = focused && allSelected_;
  if (lit) fillRect(view, intersection(box, {x - 1, y, x + width + 1, y + 13}), kHighlight);
  drawControlText(view, box, x, y, text, lit ? kWhite : kInk);
  if (focused && !lit && x + width < box.right) fillRect(view, {x + width, y, x + width + 1, y + 13}, kInk);
}

}  // namespace ondamere::platform
