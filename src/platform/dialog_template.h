// SPDX-License-Identifier: MIT
#pragma once
// A dialog template: the window's style, size and items, in dialog units (a quarter of the dialog
// font's average character width, an eighth of its height), as a resource script declares them.
#include <cstdint>
#include <string>
#include <vector>

namespace ondamere::platform {

// Window and control styles, with the Windows values.
namespace style {
inline constexpr std::uint32_t popup = 0x80000000;
inline constexpr std::uint32_t child = 0x40000000;
inline constexpr std::uint32_t visible = 0x10000000;
inline constexpr std::uint32_t disabled = 0x08000000;
inline constexpr std::uint32_t caption = 0x00C00000;
inline constexpr std::uint32_t border = 0x00800000;
inline constexpr std::uint32_t verticalScroll = 0x00200000;
inline constexpr std::uint32_t systemMenu = 0x00080000;
inline constexpr std::uint32_t tabStop = 0x00010000;
inline constexpr std::uint32_t modalFrame = 0x00000080;  // DS_MODALFRAME
inline constexpr std::uint32_t setFont = 0x00000040;     // DS_SETFONT
inline constexpr std::uint32_t center = 0x00000800;      // DS_CENTER
inline constexpr std::uint32_t comboSimple = 0x0001;     // CBS_SIMPLE
inline constexpr std::uint32_t comboDropDown = 0x0002;   // CBS_DROPDOWN: editable
inline constexpr std::uint32_t comboDropDownList = 0x0003;  // CBS_DROPDOWNLIST
inline constexpr std::uint32_t comboSort = 0x0100;          // CBS_SORT
inline constexpr std::uint32_t pushButton = 0x0000;         // BS_PUSHBUTTON
inline constexpr std::uint32_t defaultPushButton = 0x0001;  // BS_DEFPUSHBUTTON
}  // namespace style

struct DialogItem {
  std::string className;  // "COMBOBOX", "BUTTON", "STATIC", "EDIT"
  std::string text;
  std::uint16_t id = 0;
  std::uint32_t style = 0;
  std::int16_t x = 0, y = 0, width = 0, height = 0;
};

struct DialogTemplate {
  std::uint32_t style = 0;
  std::uint32_t extendedStyle = 0;
  std::int16_t x = 0, y = 0, width = 0, height = 0;
  std::string title;
  std::string fontFace;
  std::uint16_t fontSize = 0;
  std::vector<DialogItem> items;
};

}  // namespace ondamere::platform
