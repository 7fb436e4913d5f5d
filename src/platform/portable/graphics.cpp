// SPDX-License-Identifier: MIT
// Portable canvases and images: every operation works on colours in memory.
// Implements: windowCanvas/releaseCanvas (with window_properties.cpp), createMemoryCanvas, deleteCanvas,
// createImage, loadBitmap, deleteImage, imageSize, selectImage, setImageRows, getPixel, setPixel,
// copyRect, drawRectangle, setTextColor, setBackgroundMode.
#include <algorithm>
#include <vector>

#include "platform/portable/bitmap_file.h"
#include "platform/portable/front_end.h"
#include "platform/portable/graphics_types.h"
#include "platform/resources.h"

namespace ondamere::platform {
namespace {
std::uint64_t generation = 0;
constexpr std::int32_t kMaxImageSide = 16384;

void touched(Canvas* canvas) {
  if (canvas->window) noteScreenChanged();
}
}  // namespace

std::uint64_t screenGeneration() { return generation; }
void noteScreenChanged() { ++generation; }

Canvas* createMemoryCanvas(Canvas*) {
  FrontEnd* frontEnd = installedFrontEnd();
  return frontEnd && !frontEnd->makesMemoryCanvas() ? nullptr : new Canvas;
}
void deleteCanvas(Canvas* canvas) { delete canvas; }

Image* createImage(Canvas*, std::int32_t width, std::int32_t height) {
  if (width <= 0 || height <= 0 || width > kMaxImageSide || height > kMaxImageSide) return nullptr;
  return new Image(width, height);
}

Image* loadBitmap(Module*, std::uint16_t id) {
  auto bytes = loadResource("BITMAP", std::to_string(id));
  if (bytes.empty()) return nullptr;
  auto image = decodeBmp(bytes);
  return image ? new Image(std::move(*image)) : nullptr;
}

void deleteImage(Image* image) { delete image; }

Size imageSize(const Image* image) { return image ? Size{image->width, image->height} : Size{}; }

Image* selectImage(Canvas* canvas, Image* image) {
  if (!canvas || canvas->window) return nullptr;
  Image* previous = canvas->target;
  canvas->target = image;
  return previous;
}

std::int32_t setImageRows(Image* image, std::int32_t width, std::int32_t height, std::span<const std::uint8_t> rows) {
  if (!image || width <= 0 || height <= 0) return 0;
  const std::size_t stride = (std::size_t(width) * 3 + 3) & ~std::size_t(3);
  std::int32_t copied = 0;
  for (std::int32_t y = 0; y < height && y < image->height; ++y, ++copied) {
    if ((y + 1) * stride > rows.size()) break;
    const std::uint8_t* row = rows.data() + y * stride;
    for (std::int32_t x = 0; x < width && x < image->width; ++x)
      image->at(x, y) = rgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
  }
  return copied;
}

Color getPixel(Canvas* canvas, std::int32_t x, std::int32_t y) {
  if (!canvas || !canvas->target || !canvas->target->contains(x, y)) return kInvalidColor;
  return canvas->target->at(x, y);
}

void setPixel(Canvas* canvas, std::int32_t x, std::int32_t y, Color color) {
  if (!canvas || !canvas->target || !canvas->target->contains(x, y)) return;
  canvas->target->at(x, y) = color & 0xFFFFFF;
  touched(canvas);
}

void copyRect(Canvas* destination, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, Canvas* source,
              std::int32_t sx, std::int32_t sy) {
  if (!destination || !source || !destination->target || !source->target || w <= 0 || h <= 0) return;
  Image& to = *destination->target;
  const Image& from = *source->target;
  // Only the part of the block inside both images is copied.
  const std::int32_t i0 = std::max({0, -x, -sx}), j0 = std::max({0, -y, -sy});
  const std::int32_t i1 = std::min({w, to.width - x, from.width - sx});
  const std::int32_t j1 = std::min({h, to.height - y, from.height - sy});
  if (i0 < i1 && j0 < j1) {
    const std::size_t n = std::size_t(i1 - i0);
    auto offset = [i0](const Image& image, std::int32_t left, std::int32_t top, std::int32_t j) {
      return std::size_t(top + j) * std::size_t(image.width) + std::size_t(left + i0);
    };
    // Within one image the block is read first, so that overlapping copies behave like BitBlt.
    std::vector<Color> block;
    if (&to == &from)
      for (std::int32_t j = j0; j < j1; ++j) {
        const Color* in = from.pixels.data() + offset(from, sx, sy, j);
        block.insert(block.end(), in, in + n);
      }
    for (std::int32_t j = j0; j < j1; ++j) {
      const Color* in = block.empty() ? from.pixels.data() + offset(from, sx, sy, j) : block.data() + std::size_t(j - j0) * n;
      std::copy_n(in, n, to.pixels.data() + offset(to, x, y, j));
    }
  }
  touched(destination);
}

void drawRectangle(Canvas* canvas, const Rect& rect) {
  if (!canvas || !canvas->target || rect.empty()) return;
  Image& image = *canvas->target;
  for (std::int32_t y = rect.top; y < rect.bottom; ++y)
    for (std::int32_t x = rect.left; x < rect.right; ++x) {
      if (!image.contains(x, y)) continue;
      const bool edge = x == rect.left || y == rect.top || x == rect.right - 1 || y == rect.bottom - 1;
      image.at(x, y) = edge ? rgb(0, 0, 0) : rgb(255, 255, 255);
    }
  touched(canvas);
}

void setTextColor(Canvas* canvas, Color color) {
  if (canvas) canvas->textColor = color & 0xFFFFFF;
}

void setBackgroundMode(Canvas* canvas, BackgroundMode mode) {
  if (canvas) canvas->backgroundMode = mode;
}

}  // namespace ondamere::platform
