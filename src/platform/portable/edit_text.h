// SPDX-License-Identifier: MIT
#pragma once
// The one-line text entry of the portable edit fields (an edit control, an editable combo box):
// the caret stays at the end; the whole text can be selected (when the field takes the focus, and
// with Ctrl+A), and typing, Backspace or Delete then replace it, as in a Windows edit control.
#include <cstddef>
#include <string>

#include "platform/portable/graphics_types.h"
#include "platform/window.h"

namespace ondamere::platform {

class EditText {
 public:
  explicit EditText(std::size_t limit) : limit_(limit) {}

  bool allSelected() const { return allSelected_; }
  void selectAll(const std::string& text) { allSelected_ = !text.empty(); }
  // On a new text and on a change of focus: a focused field's text is selected, another's not.
  void followFocus(bool focused, const std::string& text) {
    if (focused) selectAll(text);
    else allSelected_ = false;
  }

  // A key message for the field; true when it changed the text (`consumed` tells whether the key
  // was the field's at all: Enter, Escape, Tab and F1 are left to the dialog).
  bool key(std::string& text, WParam virtualKey, bool control, bool& consumed);
  // A character message; true when it changed the text.
  bool character(std::string& text, WParam code);

  // Draws `text` at (x, y) inside `box`, on the selection colour when it is selected, with the
  // caret after it when `focused`.
  void draw(Image& view, const Rect& box, std::int32_t x, std::int32_t y, const std::string& text, bool focused) const;

 private:
  std::size_t limit_;
  bool allSelected_ = false;
};

}  // namespace ondamere::platform
