// SPDX-License-Identifier: MIT
// Dialog fonts of the portable backend: text drawn from the FreeType glyphs of glyph_raster.h.
// Implements: createFont, deleteFont, selectFont, textOut, textExtent.
#include <array>
#include <memory>

#include "platform/portable/glyph_raster.h"
#include "platform/portable/graphics_types.h"

namespace ondamere::platform {

struct Font {
  FontDescription description;
  std::array<std::unique_ptr<RasterGlyph>, 256> glyphs;

  const RasterGlyph& glyph(unsigned char c) {
    auto& slot = glyphs[c];
    if (!slot) slot = std::make_unique<RasterGlyph>(rasterGlyph(description.height, c));
    return *slot;
  }
};

namespace {
Font& fontOf(Canvas* canvas) {
  static Font fallback;
  return canvas && canvas->font ? *canvas->font : fallback;
}

std::uint8_t blend(std::uint8_t under, std::uint8_t over, std::uint32_t alpha) {
  return std::uint8_t((under * (255 - alpha) + over * alpha + 127) / 255);
}
}  // namespace

Font* createFont(const FontDescription& description) {
  if (description.height <= 0) return nullptr;
  auto* font = new Font;
  font->description = description;
  return font;
}

void deleteFont(Font* font) { delete font; }

Font* selectFont(Canvas* canvas, Font* font) {
  if (!canvas) return nullptr;
  Font* previous = canvas->font;
  canvas->font = font;
  return previous;
}

Size textExtent(Canvas* canvas, std::string_view text) {
  Font& font = fontOf(canvas);
  std::int32_t width = 0;
  for (char c : text) width += font.glyph(static_cast<unsigned char>(c)).advance;
  return {width, font.description.height};
}

void textOut(Canvas* canvas, std::int32_t x, std::int32_t y, std::string_view text) {
  if (!canvas || !canvas->target) return;
  Image& image = *canvas->target;
  Font& font = fontOf(canvas);
  const Size extent = textExtent(canvas, text);
  if (canvas->backgroundMode == BackgroundMode::Opaque)
    for (std::int32_t j = 0; j < extent.height; ++j)
      for (std::int32_t i = 0; i < extent.width; ++i)
        if (image.contains(x + i, y + j)) image.at(x + i, y + j) = canvas->backgroundColor;
  const Color ink = canvas->textColor;
  const std::int32_t baseline = y + font.description.height - kGlyphDescent;
  std::int32_t pen = x;
  for (char c : text) {
    const RasterGlyph& g = font.glyph(static_cast<unsigned char>(c));
    for (std::int32_t j = 0; j < g.rows; ++j)
      for (std::int32_t i = 0; i < g.width; ++i) {
        const std::int32_t px = pen + g.left + i;
        const std::int32_t py = baseline - g.top + j;
        const std::uint32_t a = g.coverage[std::size_t(j) * g.width + i];
        if (a == 0 || !image.contains(px, py)) continue;
        const Color under = image.at(px, py);
        image.at(px, py) = rgb(blend(redOf(under), redOf(ink), a), blend(greenOf(under), greenOf(ink), a),
                               blend(blueOf(under), blueOf(ink), a));
      }
    pen += g.advance;
  }
  if (font.description.underline)
    for (std::int32_t i = 0; i < extent.width; ++i)
      if (image.contains(x + i, baseline + 1)) image.at(x + i, baseline + 1) = ink;
  if (canvas->window) noteScreenChanged();
}

}  // namespace ondamere::platform
