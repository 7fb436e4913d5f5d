// SPDX-License-Identifier: MIT
#pragma once
// The two dialog fonts and the hand cursor: made on first use, kept until the module unloads.
#include <cstdint>

namespace ondamere {
namespace platform {
struct Font;
struct Cursor;
struct Module;
struct Canvas;
}  // namespace platform

// 13 pixels high, normal weight; the second one underlined. Made together, normal first.
void createDialogFonts();
platform::Font* normalDialogFont();
platform::Font* underlinedDialogFont();

// Loads cursor `id` (its low 16 bits) of the module unless the hand cursor is loaded already.
void loadHandCursor(platform::Module* instance, std::uint32_t id);
platform::Cursor* handCursor();  // null until loaded

// A canvas prepared as every canvas of the dialogs: the normal font, transparent text background.
void prepareCanvas(platform::Canvas* canvas);

}  // namespace ondamere
