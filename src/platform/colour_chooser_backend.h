#pragma once
// What each backend supplies behind colour_chooser.h: its own chooser, shown when no handler is set.
#include "platform/colour_chooser.h"

namespace ondamere::platform {

std::optional<ColourComponents> showSystemColourChooser(const ColourChooserRequest& request);

}  // namespace ondamere::platform
