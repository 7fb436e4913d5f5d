// SPDX-License-Identifier: MIT
#include "ui/skin_drawing.h"

#include <algorithm>
#include <cstdlib>

namespace ondamere {
using platform::Canvas;
using platform::Color;

void tile(const SkinBitmap& bitmap, Canvas* dc, std::int32_t left, std::int32_t top, std::int32_t right,
          std::int32_t bottom) {
  if (!bitmap.dc || bitmap.width <= 0 || bitmap.height <= 0) return;
  const std::int32_t w = bitmap.width, h = bitmap.height;
  for (std::int32_t j = 0; j * h <= bottom; ++j) {
    for (std::int32_t i = 0; i * w <= right; ++i) {
      const std::int32_t x0 = std::max(left, i * w), x1 = std::min(right, (i + 1) * w);
      const std::int32_t y0 = std::max(top, j * h), y1 = std::min(bottom, (j + 1) * h);
      if (x0 < x1 && y0 < y1) platform::copyRect(dc, x0, y0, x1 - x0, y1 - y0, bitmap.dc, x0 - i * w, y0 - j * h);
    }
  }
}

namespace {
// Copies pixels one by one; a source pixel outside the image (or no image at all) is skipped,
// except that a bitmap without a canvas draws black.
void copyPixels(const SkinBitmap& bitmap, Canvas* dc, std::int32_t srcLeft, std::int32_t srcTop, std::int32_t columns,
                std::int32_t rows, std::int32_t x, std::int32_t y, bool skipWhite) {
  for (std::int32_t i = 0; i < columns; ++i)
    for (std::int32_t j = 0; j < rows; ++j) {
      if (!bitmap.dc) {
        platform::setPixel(dc, x + i, y + j, skinColor::outlineBlack);
        continue;
      }
      const Color c = platform::getPixel(bitmap.dc, srcLeft + i, srcTop + j);
      if (c == platform::kInvalidColor || (skipWhite && c == skinColor::transparentKey)) continue;
      platform::setPixel(dc, x + i, y + j, c);
    }
}
}  // namespace

void drawTransparent(const SkinBitmap& bitmap, Canvas* dc, std::int32_t x, std::int32_t y, std::int32_t dx,
                     std::int32_t dy) {
  copyPixels(bitmap, dc, 0, 0, bitmap.width, bitmap.height, x + dx, y + dy, true);
}

void copyColumns(const SkinBitmap& bitmap, Canvas* dc, std::int32_t start, std::int32_t end, std::int32_t x,
                 std::int32_t y) {
  copyPixels(bitmap, dc, start, 0, end - start, bitmap.height, x, y, false);
}

void copyColumnsTransparent(const SkinBitmap& bitmap, Canvas* dc, std::int32_t start, std::int32_t end,
                            std::int32_t x, std::int32_t y) {
  copyPixels(bitmap, dc, start, 0, end - start, bitmap.height, x, y, true);
}

void copyBlock(const SkinBitmap& bitmap, Canvas* dc, std::int32_t destLeft, std::int32_t destTop,
               std::int32_t destRight, std::int32_t destBottom, std::int32_t srcX, std::int32_t srcY) {
  copyPixels(bitmap, dc, srcX, srcY, destRight - destLeft, destBottom - destTop, destLeft, destTop, false);
}

void drawText(Canvas* dc, std::int32_t x, std::int32_t y, std::string_view text) { platform::textOut(dc, x, y, text); }

void present(Canvas* destination, Canvas* source, const platform::Rect& rect) {
  platform::copyRect(destination, rect.left, rect.top, rect.width(), rect.height(), source, rect.left, rect.top);
}

namespace {
// Walks the line's steps; `step`(x, y, mostlyHorizontal) sets that step's pixels.
template <typename Step>
void stepLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, Step step) {
  const std::int64_t dx = std::int64_t(x2) - x1, dy = std::int64_t(y2) - y1;
  if (std::llabs(dy) < std::llabs(dx)) {
    for (std::int64_t x = x1; x < x2; ++x) step(std::int32_t(x), std::int32_t(y1 + ((2 * dy * (x - x1)) / dx) / 2), true);
  } else {
    for (std::int64_t y = y1; y < y2; ++y) step(std::int32_t(x1 + ((2 * dx * (y - y1)) / dy) / 2), std::int32_t(y), false);
  }
}

// Sets the pixel beside, on and before the line, in that order; kInvalidColor leaves one out.
void lineOfThree(Canvas* dc, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, Color beside, Color on,
                 Color before) {
  stepLine(x1, y1, x2, y2, [&](std::int32_t x, std::int32_t y, bool horizontal) {
    const std::int32_t bx = horizontal ? 0 : 1, by = horizontal ? 1 : 0;
    if (beside != platform::kInvalidColor) platform::setPixel(dc, x + bx, y + by, beside);
    if (on != platform::kInvalidColor) platform::setPixel(dc, x, y, on);
    if (before != platform::kInvalidColor) platform::setPixel(dc, x - bx, y - by, before);
  });
}
}  // namespace

void etchedLine(Canvas* dc, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  lineOfThree(dc, x1, y1, x2, y2, skinColor::etchedLight, skinColor::etchedDark, platform::kInvalidColor);
}

void bevelLine(Canvas* dc, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  lineOfThree(dc, x1, y1, x2, y2, skinColor::bevelLight, skinColor::bevelMiddle, skinColor::bevelDark);
}

void frameLine(Canvas* dc, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, bool raised) {
  if (raised) lineOfThree(dc, x1, y1, x2, y2, skinColor::outlineBlack, skinColor::bevelLight, platform::kInvalidColor);
  else lineOfThree(dc, x1, y1, x2, y2, skinColor::bevelLight, skinColor::outlineBlack, platform::kInvalidColor);
}

void outlineFrame(Canvas* dc, std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) {
  frameLine(dc, left - 2, top - 2, left - 2, bottom + 2, false);
  frameLine(dc, left - 1, top - 2, right + 2, top - 2, false);
  frameLine(dc, right, top - 1, right, bottom + 2, true);
  frameLine(dc, left - 1, bottom, right + 1, bottom, true);
}

}  // namespace ondamere
