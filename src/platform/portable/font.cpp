// Dialog fonts drawn with FreeType from the Debian DejaVu package: the condensed sans face at
// 11 pixels per em, whose cell is 13 pixels high and whose digits are 6 pixels wide. Glyphs are
// hinted for crisp one-bit pixels, like a bitmap dialog font: drawing a text twice at the same place
// (as the controls do) leaves it as it was, and FreeType gives the same pixels on every run.
// Implements: createFont, deleteFont, selectFont, textOut, textExtent.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/portable/graphics_types.h"

namespace ondamere::platform {
namespace {

constexpr const char* kFaceFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};
constexpr std::int32_t kDescent = 3;  // of the 13-pixel cell; the baseline lies above it

struct Glyph {
  std::int32_t advance = 0;
  std::int32_t left = 0;  // bitmap position relative to the pen on the baseline
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t rows = 0;
  std::vector<std::uint8_t> coverage;
};

// The FreeType library and face, opened once; null when no face file can be read.
FT_Face sharedFace() {
  static FT_Library library = nullptr;
  static FT_Face face = [] {
    FT_Face f = nullptr;
    if (FT_Init_FreeType(&library) != 0) return f;
    if (const char* custom = std::getenv("ONDAMERE_FONT_FILE"); custom && FT_New_Face(library, custom, 0, &f) == 0)
      return f;
    for (const char* path : kFaceFiles)
      if (FT_New_Face(library, path, 0, &f) == 0) return f;
    return f = nullptr;
  }();
  return face;
}

}  // namespace

struct Font {
  FontDescription description;
  std::array<std::unique_ptr<Glyph>, 256> glyphs;

  const Glyph& glyph(unsigned char c) {
    auto& slot = glyphs[c];
    if (slot) return *slot;
    slot = std::make_unique<Glyph>();
    FT_Face face = sharedFace();
    if (!face) return *slot;
    // A 13-pixel cell holds 11 pixels per em of this face; other heights scale alike.
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(std::max(1, description.height * 11 / 13)));
    // Single-byte text: characters above 127 are taken as Latin-1.
    if (FT_Load_Char(face, c, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) return *slot;
    const FT_GlyphSlot g = face->glyph;
    slot->advance = std::int32_t((g->advance.x + 32) >> 6);
    // The minus sign takes no more than its ink (3 pixels), as in a bitmap dialog font, so that a
    // sign and two 6-pixel digits fit the sliders' 15-pixel number areas.
    if (c == '-') slot->advance = std::min(slot->advance, std::int32_t(g->bitmap_left + g->bitmap.width));
    slot->left = g->bitmap_left;
    slot->top = g->bitmap_top;
    slot->width = std::int32_t(g->bitmap.width);
    slot->rows = std::int32_t(g->bitmap.rows);
    slot->coverage.resize(std::size_t(slot->width) * slot->rows);
    for (std::int32_t y = 0; y < slot->rows; ++y)
      for (std::int32_t x = 0; x < slot->width; ++x)
        slot->coverage[std::size_t(y) * slot->width + x] =
            g->bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                ? ((g->bitmap.buffer[y * g->bitmap.pitch + x / 8] >> (7 - x % 8)) & 1 ? 255 : 0)
                : g->bitmap.buffer[y * g->bitmap.pitch + x];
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
  const std::int32_t baseline = y + font.description.height - kDescent;
  std::int32_t pen = x;
  for (char c : text) {
    const Glyph& g = font.glyph(static_cast<unsigned char>(c));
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
