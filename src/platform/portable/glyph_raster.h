// SPDX-License-Identifier: MIT
#pragma once
// The dialog font's glyphs as FreeType draws them: the condensed sans face of the Debian DejaVu
// package, hinted to one-bit pixels. The portable backend draws text with these, and tools/glyphs
// stores them for the Windows build, so that both show the same pixels.
#include <cstdint>
#include <vector>

namespace ondamere::platform {

inline constexpr std::int32_t kGlyphDescent = 3;  // of the 13-pixel cell; the baseline lies above it

struct RasterGlyph {
  std::int32_t advance = 0;
  std::int32_t left = 0;  // bitmap position relative to the pen on the baseline
  std::int32_t top = 0;
  std::int32_t width = 0;
  std::int32_t rows = 0;
  std::vector<std::uint8_t> coverage;  // 0 or 255 a pixel, rows top first
};

// Character c (single-byte text, above 127 taken as Latin-1) for a cell `cellHeight` pixels high.
// Empty when no face file can be read (ONDAMERE_FONT_FILE may name one).
RasterGlyph rasterGlyph(std::int32_t cellHeight, unsigned char c);

}  // namespace ondamere::platform
