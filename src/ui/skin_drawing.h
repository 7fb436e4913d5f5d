// SPDX-License-Identifier: MIT
#pragma once
// The pixel-level drawing of the skin: tiling the paper, skin images with white as the transparent
// colour, frames out of image strips, text, composed rectangles, and three kinds of line.
//
// Lines step from (x1, y1) towards (x2, y2), the end point not drawn: mostly horizontal lines
// (|dy| < |dx|) from x1 while x < x2, on row y1 + ((2 * dy * (x - x1)) / dx) / 2; otherwise from
// y1 while y < y2, on column x1 + ((2 * dx * (y - y1)) / dy) / 2 (divisions truncate). A line
// whose end lies left of or above its start draws nothing. At each step "beside" is the row below
// (or the column to the right) and "before" the row above (or the column to the left).
#include <cstdint>
#include <string_view>

#include "platform/graphics.h"
#include "ui/skin_bitmap.h"

namespace ondamere {

namespace skinColor {
inline constexpr platform::Color transparentKey = platform::rgb(255, 255, 255);
inline constexpr platform::Color etchedDark = platform::rgb(120, 124, 128);
inline constexpr platform::Color etchedLight = platform::rgb(255, 255, 255);
inline constexpr platform::Color bevelLight = platform::rgb(255, 244, 227);
inline constexpr platform::Color bevelMiddle = platform::rgb(179, 171, 160);
inline constexpr platform::Color bevelDark = platform::rgb(82, 6, 6);
inline constexpr platform::Color outlineBlack = platform::rgb(0, 0, 0);
}  // namespace skinColor

// Fills the rectangle with the bitmap repeated from the canvas's origin: pixel (x, y) gets the
// bitmap's pixel (x mod width, y mod height). Nothing without a canvas.
void tile(const SkinBitmap& bitmap, platform::Canvas* dc, std::int32_t left, std::int32_t top, std::int32_t right,
          std::int32_t bottom);
// The bitmap at (x + dx, y + dy), its white pixels left out. Without a canvas: a black block.
void drawTransparent(const SkinBitmap& bitmap, platform::Canvas* dc, std::int32_t x, std::int32_t y,
                     std::int32_t dx = 0, std::int32_t dy = 0);
// The bitmap's columns start to end - 1 at (x, y), opaque or with white left out.
void copyColumns(const SkinBitmap& bitmap, platform::Canvas* dc, std::int32_t start, std::int32_t end, std::int32_t x,
                 std::int32_t y);
void copyColumnsTransparent(const SkinBitmap& bitmap, platform::Canvas* dc, std::int32_t start, std::int32_t end,
                            std::int32_t x, std::int32_t y);
// The destination rectangle filled from the bitmap, starting at its pixel (srcX, srcY); opaque.
void copyBlock(const SkinBitmap& bitmap, platform::Canvas* dc, std::int32_t destLeft, std::int32_t destTop,
               std::int32_t destRight, std::int32_t destBottom, std::int32_t srcX, std::int32_t srcY);
// The text at (x, y) in the canvas's font, colour and background mode.
void drawText(platform::Canvas* dc, std::int32_t x, std::int32_t y, std::string_view text);
// Copies the rectangle from `source` to the same place in `destination`.
void present(platform::Canvas* destination, platform::Canvas* source, const platform::Rect& rect);

// Engraved: etched light beside, etched dark on the line.
void etchedLine(platform::Canvas* dc, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
// A ridge: bevel light beside, middle on the line, dark before.
void bevelLine(platform::Canvas* dc, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
// Not raised: bevel light beside, black on the line; raised: black beside, bevel light on the line.
void frameLine(platform::Canvas* dc, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, bool raised);
// Black on the columns left - 2 and right + 1 and the rows top - 2 and bottom + 1, cream just inside.
void outlineFrame(platform::Canvas* dc, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom);

}  // namespace ondamere
