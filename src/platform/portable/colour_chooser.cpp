// Without a window system of its own the portable backend has no chooser: every request is cancelled.
#include "platform/colour_chooser_backend.h"

namespace ondamere::platform {

std::optional<ColourComponents> showSystemColourChooser(const ColourChooserRequest&) { return std::nullopt; }

}  // namespace ondamere::platform
