// SPDX-License-Identifier: MIT
// The system controls of the Windows build: combo box and button messages.
// Implements: comboReset, comboAdd, comboCount, comboSelect, comboSelection, comboText, clickButton.
#include <vector>

#include "platform/system_controls.h"
#include "platform/win32/handles.h"

namespace ondamere::platform {

void comboReset(Window* box) { SendMessageA(hwnd(box), CB_RESETCONTENT, 0, 0); }

std::int32_t comboAdd(Window* box, std::string_view text) {
  const LRESULT index = SendMessageA(hwnd(box), CB_ADDSTRING, 0, LPARAM(std::string(text).c_str()));
  return index < 0 ? -1 : std::int32_t(index);
}

std::int32_t comboCount(Window* box) { return std::int32_t(SendMessageA(hwnd(box), CB_GETCOUNT, 0, 0)); }

std::int32_t comboSelect(Window* box, std::int32_t index) {
  return std::int32_t(SendMessageA(hwnd(box), CB_SETCURSEL, WPARAM(index), 0));
}

std::int32_t comboSelection(Window* box) { return std::int32_t(SendMessageA(hwnd(box), CB_GETCURSEL, 0, 0)); }

std::string comboText(Window* box, std::int32_t index) {
  const LRESULT length = SendMessageA(hwnd(box), CB_GETLBTEXTLEN, WPARAM(index), 0);
  if (length < 0) return {};
  std::vector<char> text(std::size_t(length) + 1);
  const LRESULT copied = SendMessageA(hwnd(box), CB_GETLBTEXT, WPARAM(index), LPARAM(text.data()));
  return copied < 0 ? std::string() : std::string(text.data(), std::size_t(copied));
}

void clickButton(Window* button) { SendMessageA(hwnd(button), BM_CLICK, 0, 0); }

}  // namespace ondamere::platform
