// SPDX-License-Identifier: MIT
// The dialog font's glyphs from the stored glyph image (glyph_image.h), for a build without
// FreeType: the pixels the Linux build draws, as the Windows build draws them. The image holds the
// 13-pixel cell, the only one the dialogs use.
// Implements: rasterGlyph.
#include <optional>

#include "platform/glyph_image.h"
#include "platform/portable/glyph_raster.h"
#include "platform/resources.h"

namespace ondamere::platform {

RasterGlyph rasterGlyph(std::int32_t /*cellHeight*/, unsigned char c) {
  static const std::optional<GlyphImage> image = decodeGlyphImage(loadResource("GLYPHS", "DIALOGFONT"));
  RasterGlyph glyph;
  if (!image) return glyph;
  const GlyphMetrics& m = image->glyphs[c];
  glyph = {m.advance, m.left, m.top, m.width, m.rows, {}};
  glyph.coverage.resize(std::size_t(m.width) * m.rows);
  for (std::int32_t y = 0; y < m.rows; ++y)
    for (std::int32_t x = 0; x < m.width; ++x)
      glyph.coverage[std::size_t(y) * m.width + x] = image->ink(m.x + x, y) ? 255 : 0;
  return glyph;
}

}  // namespace ondamere::platform
