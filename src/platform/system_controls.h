// SPDX-License-Identifier: MIT
#pragma once
// The system controls the dialogs hold, as child windows of a dialog: a combo box (a drop-down
// list, or an editable drop-down with keyboard text entry), a push button and an edit field. Each
// call is one control message (CB_*, BM_CLICK). The text of an editable box is its window text.
//
// Notifications reach the parent as a command message: wParam = id | (code << 16), lParam = the
// control. A combo box sends comboSelectionChanged when the user picks an entry (mouse or arrow
// keys); a button sends buttonClicked; an edit field editChanged when the user changes its text. Enter and Escape reach the dialog as commands kIdOk and
// kIdCancel (window.h).
#include <cstdint>
#include <string>
#include <string_view>

namespace ondamere::platform {

struct Window;

inline constexpr std::uint16_t kComboSelectionChanged = 1;  // CBN_SELCHANGE
inline constexpr std::uint16_t kButtonClicked = 0;          // BN_CLICKED
inline constexpr std::uint16_t kEditChanged = 0x0300;       // EN_CHANGE: the user changed an edit field's text

void comboReset(Window* box);                              // CB_RESETCONTENT
std::int32_t comboAdd(Window* box, std::string_view text);  // CB_ADDSTRING: the new index, -1 on failure
std::int32_t comboCount(Window* box);                      // CB_GETCOUNT
// Selects an entry (-1: none) and shows it, without notifying (CB_SETCURSEL); -1 when out of range.
std::int32_t comboSelect(Window* box, std::int32_t index);
std::int32_t comboSelection(Window* box);                 // CB_GETCURSEL: -1 for none
std::string comboText(Window* box, std::int32_t index);   // CB_GETLBTEXT: "" out of range

// BM_CLICK: the button takes the focus and notifies its parent.
void clickButton(Window* button);

}  // namespace ondamere::platform
