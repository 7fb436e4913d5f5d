#include "ui/dialog_resources.h"

#include "platform/graphics.h"
#include "platform/window.h"

namespace ondamere {
namespace {
platform::Font* normalFont = nullptr;
platform::Font* underlinedFont = nullptr;
platform::Cursor* hand = nullptr;
}  // namespace

void createDialogFonts() {
  if (!normalFont) normalFont = platform::createFont({13, false});
  if (!underlinedFont) underlinedFont = platform::createFont({13, true});
}

platform::Font* normalDialogFont() { return normalFont; }
platform::Font* underlinedDialogFont() { return underlinedFont; }

void loadHandCursor(platform::Module* instance, std::uint32_t id) {
  if (!hand) hand = platform::loadCursor(instance, std::uint16_t(id & 0xFFFF));
}

platform::Cursor* handCursor() { return hand; }

void prepareCanvas(platform::Canvas* canvas) {
  createDialogFonts();
  platform::selectFont(canvas, normalFont);
  platform::setBackgroundMode(canvas, platform::BackgroundMode::Transparent);
}

}  // namespace ondamere
