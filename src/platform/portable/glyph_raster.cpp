// SPDX-License-Identifier: MIT
// Glyphs drawn with FreeType. The 11-pixel em of the condensed face gives a 13-pixel cell whose
// digits are 6 pixels wide; hinting for one-bit pixels makes text crisp like a bitmap dialog font,
// so drawing a text twice at the same place (as the controls do) leaves it as it was.
#include "platform/portable/glyph_raster.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdlib>

namespace ondamere::platform {
namespace {

constexpr const char* kFaceFiles[] = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

// The FreeType library and face, opened once and closed when the module is unloaded (a module
// that is unloaded must not leave them behind); the face is null when no face file can be read.
struct SharedFace {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  SharedFace() {
    if (FT_Init_FreeType(&library) != 0) return;
    if (const char* custom = std::getenv("ONDAMERE_FONT_FILE"); custom && FT_New_Face(library, custom, 0, &face) == 0)
      return;
    for (const char* path : kFaceFiles)
      if (FT_New_Face(library, path, 0, &face) == 0) return;
    face = nullptr;
  }
  ~SharedFace() {
    if (library) FT_Done_FreeType(library);  // also closes the face
  }
};

FT_Face sharedFace() {
  static SharedFace shared;
  return shared.face;
}

}  // namespace

RasterGlyph rasterGlyph(std::int32_t cellHeight, unsigned char c) {
  RasterGlyph glyph;
  FT_Face face = sharedFace();
  if (!face) return glyph;
  // A 13-pixel cell holds 11 pixels per em of this face; other heights scale alike.
  FT_Set_Pixel_Sizes(face, 0, FT_UInt(std::max(1, cellHeight * 11 / 13)));
  if (FT_Load_Char(face, c, FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) return glyph;
  const FT_GlyphSlot g = face->glyph;
  glyph.advance = std::int32_t((g->advance.x + 32) >> 6);
  // The minus sign takes no more than its ink (3 pixels), as in a bitmap dialog font, so that a
  // sign and two 6-pixel digits fit the sliders' 15-pixel number areas.
  if (c == '-') glyph.advance = std::min(glyph.advance, std::int32_t(g->bitmap_left + g->bitmap.width));
  glyph.left = g->bitmap_left;
  glyph.top = g->bitmap_top;
  glyph.width = std::int32_t(g->bitmap.width);
  glyph.rows = std::int32_t(g->bitmap.rows);
  glyph.coverage.resize(std::size_t(glyph.width) * glyph.rows);
  for (std::int32_t y = 0; y < glyph.rows; ++y)
    for (std::int32_t x = 0; x < glyph.width; ++x)
      glyph.coverage[std::size_t(y) * glyph.width + x] =
          g->bitmap.pixel_mode == FT_PIXEL_MODE_MONO
              ? ((g->bitmap.buffer[y * g->bitmap.pitch + x / 8] >> (7 - x % 8)) & 1 ? 255 : 0)
              : g->bitmap.buffer[y * g->bitmap.pitch + x];
  return glyph;
}

}  // namespace ondamere::platform
