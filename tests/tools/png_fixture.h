// SPDX-License-Identifier: MIT
#pragma once
// PNG files of any layout for tests, written with libpng directly.
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

namespace ondamere::test {

// Writes a PNG of any layout with libpng; `rows` hold the file's own sample bytes.
inline void writeRawPng(const std::string& path, int w, int h, int colorType, int depth,
                 const std::vector<std::vector<std::uint8_t>>& rows, const std::vector<png_color>& palette = {},
                 const std::vector<std::uint8_t>& paletteAlpha = {}, const png_color_16* transparentGrey = nullptr,
                 int interlace = PNG_INTERLACE_NONE) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  png_set_IHDR(png, info, w, h, depth, colorType, interlace, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
  if (!paletteAlpha.empty())
    png_set_tRNS(png, info, paletteAlpha.data(), static_cast<int>(paletteAlpha.size()), nullptr);
  if (transparentGrey) png_set_tRNS(png, info, nullptr, 0, transparentGrey);
  png_write_info(png, info);
  std::vector<png_bytep> pointers;
  for (const auto& row : rows) pointers.push_back(const_cast<png_bytep>(row.data()));
  png_set_interlace_handling(png);
  png_write_image(png, pointers.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

// A one-channel 8-bit PNG from tight rows.
inline void writeGreyPng(const std::string& path, int w, int h, const std::vector<std::uint8_t>& pixels) {
  std::vector<std::vector<std::uint8_t>> rows;
  for (int y = 0; y < h; ++y) rows.emplace_back(pixels.begin() + y * w, pixels.begin() + (y + 1) * w);
  writeRawPng(path, w, h, PNG_COLOR_TYPE_GRAY, 8, rows);
}

}  // namespace ondamere::test
