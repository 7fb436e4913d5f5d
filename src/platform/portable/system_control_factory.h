// SPDX-License-Identifier: MIT
#pragma once
// Makes the behaviour of a dialog item's child window from its class name; null for a class the
// portable backend does not draw (the window then exists, but shows nothing and ignores input).
#include <memory>

#include "platform/dialog_template.h"
#include "platform/portable/window_types.h"

namespace ondamere::platform {

std::unique_ptr<SystemControl> makeSystemControl(const DialogItem& item);
std::unique_ptr<SystemControl> makeEditField();  // an EDIT item (edit_field.cpp)

// Drawing helpers shared by the system controls: text in the normal dialog font clipped to `box`.
void drawControlText(Image& view, const Rect& box, std::int32_t x, std::int32_t y, std::string_view text, Color ink);
void fillRect(Image& view, const Rect& box, Color color);
void strokeRect(Image& view, const Rect& box, Color color);
// The white box of an entry, its frame blue while it has the focus.
void drawEntryBox(Image& view, const Rect& box, bool focused);

}  // namespace ondamere::platform
