// SPDX-License-Identifier: MIT
#pragma once
// Drawing: device-context-like canvases over windows and over off-screen 24-bit images, and the
// two dialog fonts. Every call is close to one GDI call; handles are opaque and owned by the caller.
//
// Coordinates are pixels of the canvas's target. Drawing outside the target is clipped.
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/geometry.h"

namespace ondamere::platform {

struct Module;
struct Window;
struct Canvas;  // HDC
struct Image;   // HBITMAP, 24-bit
struct Font;    // HFONT

// Red in the low byte, then green, then blue (COLORREF).
using Color = std::uint32_t;
constexpr Color rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return Color(r) | (Color(g) << 8) | (Color(b) << 16);
}
constexpr std::uint8_t redOf(Color c) { return std::uint8_t(c); }
constexpr std::uint8_t greenOf(Color c) { return std::uint8_t(c >> 8); }
constexpr std::uint8_t blueOf(Color c) { return std::uint8_t(c >> 16); }
inline constexpr Color kInvalidColor = 0xFFFFFFFF;  // getPixel outside the target (CLR_INVALID)

// Window canvases (GetDC / ReleaseDC). A window canvas starts with the system font, black text
// and an opaque background mode, like a fresh device context.
Canvas* windowCanvas(Window* window);
void releaseCanvas(Window* window, Canvas* canvas);

// Memory canvases (CreateCompatibleDC / DeleteDC). `reference` may be null (the screen).
Canvas* createMemoryCanvas(Canvas* reference);
void deleteCanvas(Canvas* canvas);

// A blank image compatible with `reference` (CreateDIBitmap, top-down 24-bit header, no data).
// Its pixels are black until drawn. Null when the size is not positive or too large.
Image* createImage(Canvas* reference, std::int32_t width, std::int32_t height);
// A bitmap resource of the module (LoadBitmapA with MAKEINTRESOURCE(id)); null when there is none.
Image* loadBitmap(Module* module, std::uint16_t id);
void deleteImage(Image* image);
Size imageSize(const Image* image);  // GetObjectA
// Selects an image into a memory canvas and returns the one selected before (SelectObject).
Image* selectImage(Canvas* canvas, Image* image);
// Copies 24-bit rows, top row first, blue-green-red, into an image (SetDIBits). Each row is
// `width` * 3 bytes rounded up to a multiple of 4. Returns the number of rows copied.
std::int32_t setImageRows(Image* image, std::int32_t width, std::int32_t height, std::span<const std::uint8_t> rows);

Color getPixel(Canvas* canvas, std::int32_t x, std::int32_t y);
void setPixel(Canvas* canvas, std::int32_t x, std::int32_t y, Color color);
// BitBlt with SRCCOPY: the w x h block at (sx, sy) of `source` to (x, y) of `destination`.
void copyRect(Canvas* destination, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, Canvas* source,
              std::int32_t sx, std::int32_t sy);
// Rectangle() with the default pen and brush: a black outline, white inside.
void drawRectangle(Canvas* canvas, const Rect& rect);

// Text in the canvas's current font and colour; (x, y) is the top-left corner of the text cell.
void textOut(Canvas* canvas, std::int32_t x, std::int32_t y, std::string_view text);
Size textExtent(Canvas* canvas, std::string_view text);  // GetTextExtentPoint32A
void setTextColor(Canvas* canvas, Color color);
enum class BackgroundMode { Opaque, Transparent };
void setBackgroundMode(Canvas* canvas, BackgroundMode mode);

// The dialog font: `height` pixels from the top of the cell to the bottom (CreateFontIndirectA
// with lfHeight = height, face "MS Sans Serif", everything else 0). Digits are 6 pixels wide.
struct FontDescription {
  std::int32_t height = 13;
  bool underline = false;
};
Font* createFont(const FontDescription& description);
void deleteFont(Font* font);
// Selects a font and returns the one selected before (SelectObject).
Font* selectFont(Canvas* canvas, Font* font);

}  // namespace ondamere::platform
