// SPDX-License-Identifier: MIT
#pragma once
// Script steps over the editing dialog and the preset-name dialog, in client pixels of the root view.
#include <string>

namespace ondamere::test {

// The preset box at the bottom right; its list opens upwards, 15 pixels an entry, the last entry
// ("SAVE USER PRESET") just above the box.
inline constexpr const char* kOpenBox = "click left 650 477\n";
inline std::string chooseEntry(int fromLast) { return "click left 620 " + std::to_string(463 - 15 * fromLast) + "\n"; }
inline const std::string kOpenSave = std::string(kOpenBox) + chooseEntry(0);
// The preset-name dialog's field and buttons while it is centred over the main dialog.
inline std::string replaceName(const std::string& name) {
  std::string steps = "key end\n";
  for (int i = 0; i < 30; ++i) steps += "key backspace\n";
  return steps + (name.empty() ? "" : "type " + name + "\n");
}
inline constexpr const char* kDelete = "click left 313 296\n";
inline constexpr const char* kCancel = "click left 393 296\n";
inline constexpr const char* kSave = "click left 459 296\n";

}  // namespace ondamere::test
