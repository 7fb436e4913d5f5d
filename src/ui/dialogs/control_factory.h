// SPDX-License-Identifier: MIT
#pragma once
// Makes the dialogs' controls from their table rows, each appended to the surface.
#include <cstdint>
#include <string_view>

#include "platform/geometry.h"
#include "ui/dialogs/main_controls.h"

namespace ondamere {

class Control;
struct UiSurface;

// The control of one row of the main dialog's table. `linkText` is the link label's text.
Control* createRow(UiSurface& surface, const ControlRow& row, std::string_view linkText);
// A bitmap button whose image decides its size, with the same image pressed and normal.
Control* makeBitmapButton(UiSurface& surface, platform::Point at, std::uint32_t image, std::string_view statusText,
                          std::int32_t command);

}  // namespace ondamere
