// SPDX-License-Identifier: MIT
// Text of the Windows build, drawn from the glyph image of the Linux build's font (glyph_image.h),
// so that the dialogs' text has the same pixels on both systems. Fonts are real fonts of the face
// the dialogs name, so a canvas keeps its font as any device context does; textOut reads its height
// and underline back and draws each glyph with one block copy through a brush of the text colour.
// Implements: createFont, deleteFont, selectFont, textOut, textExtent.
#include <cstring>
#include <optional>

#include "platform/glyph_image.h"
#include "platform/resources.h"
#include "platform/win32/handles.h"

namespace ondamere::platform {
namespace {

constexpr char kFace[] = "MS Sans Serif";
// Where the brush is, the source's ink, elsewhere the destination (DSPDxax).
constexpr DWORD kInkThroughBrush = 0x00E20746;

// The glyph image in a memory canvas over a monochrome bitmap, made on first use for the module's life.
struct Glyphs {
  GlyphImage image;
  HDC dc = nullptr;
};
const Glyphs* glyphs() {
  static const std::optional<Glyphs> loaded = []() -> std::optional<Glyphs> {
    auto image = decodeGlyphImage(loadResource("GLYPHS", "DIALOGFONT"));
    if (!image) return std::nullopt;
    Glyphs g{std::move(*image), CreateCompatibleDC(nullptr)};
    HBITMAP bitmap = CreateBitmap(g.image.width, g.image.height, 1, 1, g.image.bits.data());
    if (!g.dc || !bitmap) return std::nullopt;
    SelectObject(g.dc, bitmap);
    return g;
  }();
  return loaded ? &*loaded : nullptr;
}

// What the canvas's font asks for; a font that is not one of ours draws as the normal dialog font.
FontDescription describedFont(HDC dc) {
  LOGFONTA font{};
  if (!GetObjectA(GetCurrentObject(dc, OBJ_FONT), sizeof font, &font) || std::strcmp(font.lfFaceName, kFace) != 0 ||
      font.lfHeight <= 0)
    return {};
  return {font.lfHeight, font.lfUnderline != 0};
}

}  // namespace

Font* createFont(const FontDescription& description) {
  if (description.height <= 0) return nullptr;
  LOGFONTA font{};
  font.lfHeight = description.height;
  font.lfUnderline = description.underline ? TRUE : FALSE;
  std::memcpy(font.lfFaceName, kFace, sizeof kFace);
  return reinterpret_cast<Font*>(CreateFontIndirectA(&font));
}

void deleteFont(Font* font) {
  if (font) DeleteObject(reinterpret_cast<HFONT>(font));
}

Font* selectFont(Canvas* canvas, Font* font) {
  if (!canvas || !font) return nullptr;
  return reinterpret_cast<Font*>(SelectObject(hdc(canvas), reinterpret_cast<HFONT>(font)));
}

Size textExtent(Canvas* canvas, std::string_view text) {
  const FontDescription font = describedFont(hdc(canvas));
  std::int32_t width = 0;
  if (const Glyphs* g = glyphs())
    for (char c : text) width += g->image.glyphs[static_cast<unsigned char>(c)].advance;
  return {width, font.height};
}

void textOut(Canvas* canvas, std::int32_t x, std::int32_t y, std::string_view text) {
  HDC dc = hdc(canvas);
  const Glyphs* g = glyphs();
  if (!dc || !g) return;
  const FontDescription font = describedFont(dc);
  const Size extent = textExtent(canvas, text);
  if (GetBkMode(dc) == OPAQUE) {
    const RECT cell{x, y, x + extent.width, y + extent.height};
    ExtTextOutA(dc, 0, 0, ETO_OPAQUE, &cell, "", 0, nullptr);
  }
  // A monochrome source's 1 bits (ink) become the background colour, white, and its 0 bits the
  // text colour, black: the copy then takes the brush where the glyph has ink.
  HBRUSH ink = CreateSolidBrush(GetTextColor(dc));
  HGDIOBJ oldBrush = SelectObject(dc, ink);
  const COLORREF oldText = SetTextColor(dc, RGB(0, 0, 0));
  const COLORREF oldBackground = SetBkColor(dc, RGB(255, 255, 255));
  const std::int32_t baseline = y + font.height - g->image.descent;
  std::int32_t pen = x;
  for (char c : text) {
    const GlyphMetrics& m = g->image.glyphs[static_cast<unsigned char>(c)];
    if (m.width && m.rows) BitBlt(dc, pen + m.left, baseline - m.top, m.width, m.rows, g->dc, m.x, 0, kInkThroughBrush);
    pen += m.advance;
  }
  if (font.underline) PatBlt(dc, x, baseline + 1, extent.width, 1, PATCOPY);
  SetBkColor(dc, oldBackground);
  SetTextColor(dc, oldText);
  SelectObject(dc, oldBrush);
  DeleteObject(ink);
}

}  // namespace ondamere::platform
