// SPDX-License-Identifier: MIT
#pragma once
// Reads a dialog template from the resource script text kept in resources/dialogs/NAME.dlg:
//
//   NAME DIALOGEX x, y, width, height
//   STYLE DS_MODALFRAME | WS_POPUP | WS_CAPTION
//   CAPTION "text"
//   FONT 8, "MS Sans Serif"
//   BEGIN
//     COMBOBOX 1033, 327, 249, 106, 300, CBS_DROPDOWNLIST | WS_VSCROLL
//     CONTROL "", 1034, "BUTTON", BS_PUSHBUTTON | WS_CHILD, 0, 0, 6, 6
//   END
//
// Understood statements: DIALOG/DIALOGEX, STYLE, EXSTYLE, CAPTION, FONT, and the items CONTROL,
// COMBOBOX, PUSHBUTTON, DEFPUSHBUTTON, LTEXT, EDITTEXT; style words are the Windows names and
// numbers, joined with | (NOT word removes a style). Comments (//) and preprocessor lines are
// skipped.
#include <optional>
#include <string>
#include <string_view>

#include "platform/dialog_template.h"

namespace ondamere::platform {

// The template, or nothing with a message in `error` (when given) naming the line at fault.
std::optional<DialogTemplate> parseDialogTemplate(std::string_view text, std::string* error = nullptr);

}  // namespace ondamere::platform
