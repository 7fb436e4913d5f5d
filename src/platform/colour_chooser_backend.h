// SPDX-License-Identifier: MIT
#pragma once
// What each backend supplies behind colour_chooser.h: its own chooser, shown when no handler is set.
#include "platform/colour_chooser.h"

namespace ondamere::platform {

std::optional<ColourComponents> showSystemColourChooser(const ColourChooserRequest& request);
// Whether that chooser can show without a dialog of this process to live in.
bool systemColourChooserStandsAlone();

}  // namespace ondamere::platform
