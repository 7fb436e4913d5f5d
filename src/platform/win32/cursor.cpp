// SPDX-License-Identifier: MIT
// Cursors of the Windows build: the module's cursor resources and the system arrow.
// Implements: loadCursor, arrowCursor, setCursor, currentCursor.
#include "platform/win32/handles.h"

namespace ondamere::platform {

Cursor* loadCursor(Module* module, std::uint16_t id) {
  return cursorOf(LoadCursorA(hinstance(module), MAKEINTRESOURCEA(id)));
}

Cursor* arrowCursor() { return cursorOf(LoadCursorA(nullptr, IDC_ARROW)); }

Cursor* setCursor(Cursor* cursor) { return cursorOf(SetCursor(hcursor(cursor))); }

Cursor* currentCursor() { return cursorOf(GetCursor()); }

}  // namespace ondamere::platform
