// SPDX-License-Identifier: MIT
// check_filtered BEFORE AFTER [FILTERED X Y]: checks a layer that the GIMP plug-in filtered
// against what `ondamere apply` made of the same area. BEFORE and AFTER are the whole layer (PNG,
// 8 or 16 bits, same channels); FILTERED is the 8-bit result of the area whose top-left corner is
// (X, Y). Outside the area AFTER must equal BEFORE. Inside, at 8 bits AFTER must equal FILTERED; at
// 16 bits a pixel that the filter left unchanged at 8 bits keeps BEFORE's value, any other is
// FILTERED widened (v * 257). Without FILTERED, AFTER must equal BEFORE everywhere. Exit status 0
// when all holds.
#include <png.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace {

struct Picture {
  int width = 0, height = 0, channels = 0, depth = 0;
  std::vector<std::uint16_t> samples;  // as stored: 0..255 or 0..65535
  std::uint16_t at(int x, int y, int c) const {
    return samples[(static_cast<std::size_t>(y) * width + x) * channels + c];
  }
};

bool load(const char* path, Picture& p) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path, "rb"), std::fclose);
  if (!file) {
    std::perror(path);
    return false;
  }
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    std::fprintf(stderr, "%s: not a readable PNG\n", path);
    return false;
  }
  png_init_io(png, file.get());
  png_read_info(png, info);
  const int type = png_get_color_type(png, info);
  if (type == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (png_get_bit_depth(png, info) < 8) png_set_packing(png);
  png_read_update_info(png, info);
  p.width = static_cast<int>(png_get_image_width(png, info));
  p.height = static_cast<int>(png_get_image_height(png, info));
  p.channels = png_get_channels(png, info);
  p.depth = png_get_bit_depth(png, info);
  const std::size_t rowBytes = png_get_rowbytes(png, info);
  std::vector<png_byte> bytes(rowBytes * static_cast<std::size_t>(p.height));
  std::vector<png_bytep> rows(static_cast<std::size_t>(p.height));
  for (int y = 0; y < p.height; ++y) rows[static_cast<std::size_t>(y)] = bytes.data() + rowBytes * static_cast<std::size_t>(y);
  png_read_image(png, rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  const std::size_t count = static_cast<std::size_t>(p.width) * static_cast<std::size_t>(p.height) * static_cast<std::size_t>(p.channels);
  p.samples.resize(count);
  for (std::size_t i = 0; i < count; ++i)  // PNG stores 16-bit samples big-endian
    p.samples[i] = p.depth == 16 ? static_cast<std::uint16_t>(bytes[2 * i] << 8 | bytes[2 * i + 1]) : bytes[i];
  return true;
}

// 16 to 8 bits, rounded to nearest.
int narrow(int v) { return (v * 255 + 32767) / 65535; }

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 && argc != 6) {
    std::fprintf(stderr, "usage: check_filtered BEFORE AFTER [FILTERED X Y]\n");
    return 2;
  }
  const bool unchanged = argc == 3;
  Picture before, after, filtered;
  if (!load(argv[1], before) || !load(argv[2], after)) return 2;
  if (unchanged) filtered.depth = 8, filtered.channels = after.channels;
  else if (!load(argv[3], filtered)) return 2;
  const int left = unchanged ? 0 : std::atoi(argv[4]), top = unchanged ? 0 : std::atoi(argv[5]);
  if (before.channels < 1 || before.channels > 4 || before.width != after.width || before.height != after.height || before.channels != after.channels ||
      before.depth != after.depth || filtered.depth != 8 || filtered.channels != after.channels ||
      left < 0 || top < 0 || left + filtered.width > after.width || top + filtered.height > after.height) {
    std::printf("%s, %s and %s do not fit together\n", argv[1], argv[2], argv[3]);
    return 1;
  }
  const bool wide = after.depth == 16;
  long wrong = 0, changed = 0;
  for (int y = 0; y < after.height; ++y)
    for (int x = 0; x < after.width; ++x) {
      const bool inside = x >= left && y >= top && x < left + filtered.width && y < top + filtered.height;
      bool same8 = inside;  // the filter left the pixel as it was, at 8 bits
      for (int c = 0; inside && c < after.channels; ++c)
        same8 = same8 && filtered.at(x - left, y - top, c) == (wide ? narrow(before.at(x, y, c)) : before.at(x, y, c));
      int expected[4] = {}, is[4] = {};
      bool right = true;
      for (int c = 0; c < after.channels; ++c) {
        expected[c] = inside && !same8 ? filtered.at(x - left, y - top, c) * (wide ? 257 : 1) : before.at(x, y, c);
        is[c] = after.at(x, y, c);
        right = right && is[c] == expected[c];
      }
      if (inside && !same8) ++changed;
      if (right) continue;
      if (wrong++ < 5)
        std::printf("pixel (%d, %d) is %d %d %d %d, not %d %d %d %d\n", x, y, is[0], is[1], is[2], is[3], expected[0],
                    expected[1], expected[2], expected[3]);
    }
  std::printf("%s: %ld pixels filtered, %ld wrong\n", argv[2], changed, wrong);
  return wrong == 0 && (changed > 0 || unchanged) ? 0 : 1;
}
