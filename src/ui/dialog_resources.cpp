// SPDX-License-Identifier: MIT
#include "ui/dialog_resources.h"

#include "platform/graphics.h"
#include "platform/window.h"

namespace ondamere {
namespace {
// The fonts live as long as the module: released when it is unloaded.
struct ModuleFonts {
  platform::Font* normal = nullptr;
  platform::Font* underlined = nullptr;
  ~ModuleFonts() {
    platform::deleteFont(normal);
    platform::deleteFont(underlined);
  }
} fonts;
platform::Cursor* hand = nullptr;
}  // namespace

void createDialogFonts() {
  if (!fonts.normal) fonts.normal = platform::createFont({13, false});
  if (!fonts.underlined) fonts.underlined = platform::createFont({13, true});
}

platform::Font* normalDialogFont() { return fonts.normal; }
platform::Font* underlinedDialogFont() { return fonts.underlined; }

void loadHandCursor(platform::Module* instance, std::uint32_t id) {
  if (!hand) hand = platform::loadCursor(instance, std::uint16_t(id & 0xFFFF));
}

platform::Cursor* handCursor() { return hand; }

void prepareCanvas(platform::Canvas* canvas) {
  createDialogFonts();
  platform::selectFont(canvas, fonts.normal);
  platform::setBackgroundMode(canvas, platform::BackgroundMode::Transparent);
}

}  // namespace ondamere
