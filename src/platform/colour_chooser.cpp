// SPDX-License-Identifier: MIT
// The colour chooser seam of both backends: a replaceable handler, else the backend's own chooser.
#include "platform/colour_chooser.h"

#include "platform/colour_chooser_backend.h"
#include "platform/handler_slot.h"

namespace ondamere::platform {
namespace {
HandlerSlot<ColourChooserHandler>& slot() {
  static HandlerSlot<ColourChooserHandler> s;
  return s;
}
}  // namespace

void setColourChooserHandler(ColourChooserHandler h) { slot().set(std::move(h)); }

bool colourChooserStandsAlone() { return slot().get() || systemColourChooserStandsAlone(); }

std::optional<ColourComponents> chooseColour(const ColourChooserRequest& request) {
  const ColourChooserHandler h = slot().get();
  return h ? h(request) : showSystemColourChooser(request);
}

}  // namespace ondamere::platform
