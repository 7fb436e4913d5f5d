// SPDX-License-Identifier: MIT
#include "ui/dialogs/preset_name_dialog.h"

#include <algorithm>
#include <span>

#include "platform/message_box.h"
#include "platform/system_controls.h"
#include "platform/window.h"
#include "presets/preset_library.h"
#include "presets/preset_names.h"
#include "presets/preset_record.h"
#include "presets/registry_access.h"
#include "presets/user_preset_rules.h"
#include "ui/control.h"
#include "ui/dialog_geometry.h"
#include "ui/dialog_resources.h"
#include "ui/dialogs/main_ui.h"
#include "ui/dialogs/control_factory.h"
#include "ui/skin_bitmap.h"
#include "ui/skin_drawing.h"
#include "ui/ui_context.h"

namespace ondamere {
namespace {
using platform::LParam;
using platform::WParam;
using platform::Window;

constexpr std::uint16_t kNameBoxId = 2000;
constexpr std::size_t kProposalLimit = kMaxPresetNameLength + 1;  // a prefix character and the name
constexpr std::size_t kNameLimit = kMaxPresetNameLength;
constexpr char kUserMarkSuffix = '`';

PresetNameState state;

UiSurface& saveSurface() {
  static UiSurface surface;
  return surface;
}

void setUpDialog(Window* window) {
  UiSurface& s = saveSurface();
  platform::setCursor(platform::arrowCursor());
  s.window = window;
  createDialogFonts();
  s.paintDC = platform::windowCanvas(window);
  // The main dialog's paper tile again, through the cache: this surface holds its own count.
  s.background = new SkinBitmap(s.instance, s.paintDC, kPaperTileId);
  state.saveUi->createCompose(window);
  Window* box = platform::dialogItem(window, kNameBoxId);
  const PresetBoxListing listing = presetBoxEntries(state.library->registryKey, state.library->recordSize,
                                                    state.library->versionByte);
  for (int i = 0; i < listing.registryCount; ++i) platform::comboAdd(box, std::string_view(listing.entries[i]).substr(1));
  const platform::Rect r = dialogItemRect(window, kNameBoxId);
  makeBitmapButton(s, {r.left - 45, r.top + 28}, 204, "", kDeleteCommand);
  makeBitmapButton(s, {r.left + 35, r.top + 28}, 203, "", kCancelCommand);
  makeBitmapButton(s, {r.left + 105, r.top + 28}, 205, "", kSaveCommand);
  std::string proposal = state.presetName;
  cleanPresetName(proposal);
  platform::setWindowText(box, proposal);
  platform::releaseCanvas(window, s.paintDC);
  s.paintDC = nullptr;
}

void paintDialog(Window* window) {
  const platform::Rect r = dialogItemRect(window, kNameBoxId);
  platform::Canvas* dc = state.saveUi->beginPaint();
  state.saveUi->paintAll();
  drawText(dc, r.left + 14, r.top - 20, "Enter Preset Name:");
  state.saveUi->endPaint();
}

void endWithCommand(Window* window, WParam command) {
  state.presetName = platform::windowText(platform::dialogItem(window, kNameBoxId)).substr(0, kNameLimit);
  state.deleteMode = 0;
  if (command == kCancelCommand) state.presetName.clear();
  if (command == kDeleteCommand) state.deleteMode = kDeleteMode;
  state.answered = true;
  platform::endDialog(window, 0);
}

std::intptr_t presetNameProc(Window* window, std::uint32_t message, WParam wParam, LParam lParam) {
  if (state.saveUi && state.saveUi->routeMouse(window, message, wParam, lParam)) return 0;
  switch (message) {
    case platform::msg::initDialog:
      setUpDialog(window);
      return 1;  // the name box takes the focus
    case platform::msg::paint:
      paintDialog(window);
      return 0;
    case platform::msg::command:
      if (platform::lowWord(wParam) == platform::kIdOk) {
        platform::sendMessage(window, kCommandMessage, kSaveCommand, 0);
        return 1;
      }
      if (platform::lowWord(wParam) == platform::kIdCancel) {
        platform::sendMessage(window, kCommandMessage, kCancelCommand, 0);
        return 1;
      }
      return 0;
    case kCommandMessage:
      endWithCommand(window, wParam);
      return 1;
    default:
      return 0;
  }
}

void showError(std::string_view text, Window* owner) {
  platform::showMessageBox({std::string(text), "Error", platform::MessageIcon::Error, owner});
}

void deletePreset(PresetLibrary& library, UiSurface& main) {
  std::string name = state.presetName;
  if (registryAccess(library.registryKey, name, {}, -1) != 0) {
    showError("Unable to locate User Preset", main.window);
    return;
  }
  fillPresetBox(library, main, std::uint16_t(main.presetBoxId));
  library.selectPreset(0);
}

void savePreset(PresetLibrary& library, UiSurface& main, std::int32_t& presetIndex, std::string name) {
  const bool userMark = name.back() == kUserMarkSuffix;
  if (userMark) name.pop_back();
  cleanPresetName(name);
  if (name.empty()) return;
  // A name that would not show as typed, or a preset the box could not list, is not stored.
  if (const std::string problem = presetNameProblem(name, false); !problem.empty()) {
    showError("The preset name has " + problem, main.window);
    return;
  }
  if (!userPresetFits(library.registryKey, name)) {
    showError("Unable to store User Preset: the box lists " + std::to_string(kMaxUserPresets) + " user presets", main.window);
    return;
  }
  const auto size = std::size_t(library.recordSize);
  sealRecord(std::span(library.block.bytes).first(size), userMark, library.versionByte, library.revisionByte);
  if (registryWrite(name, library.registryKey, std::span(library.block.bytes).first(size), false) != 0) {
    showError("Unable to store User Preset", main.window);
    return;
  }
  prefixChar(name, userMark ? kUserMarkPrefix : kPresetPrefix);
  fillPresetBox(library, main, std::uint16_t(main.presetBoxId));
  presetIndex = findBoxEntry(library.boxEntries(), name);
  platform::comboSelect(platform::dialogItem(main.window, std::uint16_t(main.presetBoxId)), presetIndex);
}

}  // namespace

const PresetNameState& presetNameState() { return state; }

void editUserPreset(PresetLibrary& library, UiSurface& main, std::int32_t& presetIndex) {
  Window* box = platform::dialogItem(main.window, std::uint16_t(main.presetBoxId));
  platform::comboSelect(box, presetIndex);
  // No entry selected (-1) proposes nothing rather than reading before the first entry.
  state.presetName = presetIndex >= 0 ? platform::comboText(box, presetIndex).substr(0, kProposalLimit) : "";
  state.deleteMode = 0;
  state.answered = false;
  state.library = &library;
  {
    UiContext saveUi(saveSurface(), main.instance, nullptr);
    state.saveUi = &saveUi;
    platform::dialogBox(main.instance, "SAVE", main.window, presetNameProc, 0);
    state.saveUi = nullptr;
  }
  state.library = nullptr;
  // Only a command that ended the dialog acts: a dialog that could not run leaves the proposal.
  if (!state.answered || state.presetName.empty()) return;
  std::string cleaned = state.presetName;
  cleanPresetName(cleaned);
  if (cleaned.empty()) return;
  if (state.deleteMode)
    deletePreset(library, main);
  else
    savePreset(library, main, presetIndex, state.presetName);
}

}  // namespace ondamere
