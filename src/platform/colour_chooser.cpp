// The colour chooser seam of both backends: a replaceable handler, else a cancel.
#include "platform/colour_chooser.h"

#include <mutex>

namespace ondamere::platform {
namespace {
std::mutex handlerMutex;
ColourChooserHandler& handler() {
  static ColourChooserHandler h;
  return h;
}
}  // namespace

void setColourChooserHandler(ColourChooserHandler h) {
  std::lock_guard lock(handlerMutex);
  handler() = std::move(h);
}

std::optional<ColourComponents> chooseColour(const ColourChooserRequest& request) {
  ColourChooserHandler h;
  {
    std::lock_guard lock(handlerMutex);
    h = handler();
  }
  if (!h) return std::nullopt;
  return h(request);
}

}  // namespace ondamere::platform
