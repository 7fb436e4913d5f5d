// The colour chooser seam of both backends: a replaceable handler, else a cancel.
#include "platform/colour_chooser.h"

#include "platform/handler_slot.h"

namespace ondamere::platform {
namespace {
HandlerSlot<ColourChooserHandler>& slot() {
  static HandlerSlot<ColourChooserHandler> s;
  return s;
}
}  // namespace

void setColourChooserHandler(ColourChooserHandler h) { slot().set(std::move(h)); }

std::optional<ColourComponents> chooseColour(const ColourChooserRequest& request) {
  const ColourChooserHandler h = slot().get();
  if (!h) return std::nullopt;
  return h(request);
}

}  // namespace ondamere::platform
