// SPDX-License-Identifier: MIT
#pragma once
// The preset-name dialog (template "SAVE"): the user names the current setting to store it as a
// user preset, or names a user preset to delete it. It opens over the main dialog when its preset
// box's last entry, "SAVE USER PRESET", is chosen.
//
// The outcome, applied after the dialog closed:
//   Save (button 205, Enter): the name (at most 22 characters; a trailing backquote sets the user
//     mark and is dropped) is cleaned and stored with the setting of the last preview pass; the
//     box is rebuilt and the new entry selected. A store that fails says "Unable to store User
//     Preset" and keeps the selection.
//   Delete (button 204): the value named exactly as typed is deleted, the box rebuilt and entry 0
//     loaded; a missing value says "Unable to locate User Preset".
//   Cancel (button 203, Escape, the dialog not run) changes nothing. So does a name that is empty
//     once cleaned: it would name the key's unnamed value.
#include <cstdint>
#include <string>

namespace ondamere {

class PresetLibrary;
class UiContext;
struct UiSurface;

inline constexpr std::int32_t kDeleteCommand = 204;
inline constexpr std::int32_t kCancelCommand = 203;
inline constexpr std::int32_t kSaveCommand = 205;
inline constexpr std::int32_t kDeleteMode = 0x80;

struct PresetNameState {
  std::string presetName;        // proposed to the dialog, then what it returned ("" cancelled)
  std::int32_t deleteMode = 0;   // kDeleteMode when the dialog ended with Delete
  bool answered = false;         // the dialog ended through one of its commands
  UiContext* saveUi = nullptr;   // while the dialog runs
  PresetLibrary* library = nullptr;
};
const PresetNameState& presetNameState();

// Runs the dialog owned by the main dialog (`mainSurface`) and applies its outcome; `presetIndex`
// is the main context's entry last loaded or saved, which the proposal reads and a save updates.
void editUserPreset(PresetLibrary& library, UiSurface& mainSurface, std::int32_t& presetIndex);

}  // namespace ondamere
