// SPDX-License-Identifier: MIT
// PNG through libpng's row interface (writing small pictures; reading what the whole-file decoder
// leaves to libpng). libpng reports errors by longjmp, so the functions that
// call it keep no object with a destructor on their own stack: all state lives in a struct owned
// by the caller.
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <csetjmp>
#include <cstdio>
#include <thread>
#include <vector>

#include "pictures/codecs.h"
#include "pictures/image_io.h"
#include "pictures/png_band_writer.h"
#include "pictures/png_decoder.h"

namespace ondamere::cli {
namespace {

struct PngState {
  png_structp png = nullptr;
  png_infop info = nullptr;
  char message[256] = "";
  const char* refusal = nullptr;  // set when the file is readable but not acceptable
  Image image;
  std::vector<png_bytep> rows;
};

void PNGCBAPI onError(png_structp png, png_const_charp message) {
  auto* state = static_cast<PngState*>(png_get_error_ptr(png));
  std::snprintf(state->message, sizeof state->message, "%s", message);
  png_longjmp(png, 1);
}
void PNGCBAPI onWarning(png_structp, png_const_charp) {}

void pointRows(PngState& s) {
  s.rows.resize(static_cast<std::size_t>(s.image.height));
  for (int r = 0; r < s.image.height; ++r) s.rows[static_cast<std::size_t>(r)] = s.image.row(r);
}

bool decode(PngState& s, std::FILE* file, Want want) {
  if (setjmp(png_jmpbuf(s.png))) return false;
  png_init_io(s.png, file);
  png_read_info(s.png, s.info);
  png_uint_32 width = png_get_image_width(s.png, s.info);
  png_uint_32 height = png_get_image_height(s.png, s.info);
  int colorType = png_get_color_type(s.png, s.info);
  int depth = png_get_bit_depth(s.png, s.info);
  bool transparentColour = png_get_valid(s.png, s.info, PNG_INFO_tRNS) != 0;
  if (width > kMaxImageSide || height > kMaxImageSide) {
    s.refusal = "larger than 32767 pixels on a side";
    return false;
  }
  int channels = 0;
  if (want == Want::Grey) {
    if ((colorType & PNG_COLOR_MASK_COLOR) != 0) {
      s.refusal = "not a greyscale image";
      return false;
    }
    if (depth < 8) png_set_expand_gray_1_2_4_to_8(s.png);
    if ((colorType & PNG_COLOR_MASK_ALPHA) != 0) png_set_strip_alpha(s.png);
    channels = 1;
  } else {
    bool alpha = (colorType & PNG_COLOR_MASK_ALPHA) != 0 || transparentColour;
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(s.png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(s.png);
    if (transparentColour) png_set_tRNS_to_alpha(s.png);
    if ((colorType & PNG_COLOR_MASK_COLOR) == 0) png_set_gray_to_rgb(s.png);
    channels = alpha ? 4 : 3;
  }
  if (depth == 16) png_set_scale_16(s.png);
  png_set_interlace_handling(s.png);
  png_read_update_info(s.png, s.info);
  if (png_get_rowbytes(s.png, s.info) != static_cast<std::size_t>(width) * static_cast<std::size_t>(channels)) {
    s.refusal = "has an unexpected pixel layout";
    return false;
  }
  s.image.allocate(static_cast<int>(width), static_cast<int>(height), channels);
  pointRows(s);
  png_read_image(s.png, s.rows.data());
  return true;
}

bool encode(PngState& s, std::FILE* file, int level, const std::vector<PngChunk>& chunks) {
  if (setjmp(png_jmpbuf(s.png))) return false;
  png_init_io(s.png, file);
  png_set_compression_level(s.png, level);
  // Up to level 6, run-length matches over Paeth-filtered rows: on photographs several times faster
  // than zlib's default search and no larger. Above it, the full search for drawings.
  if (level <= 6) {
    png_set_compression_strategy(s.png, Z_RLE);
    png_set_filter(s.png, PNG_FILTER_TYPE_BASE, PNG_FILTER_PAETH);
  }
  png_set_IHDR(s.png, s.info, static_cast<png_uint_32>(s.image.width), static_cast<png_uint_32>(s.image.height), 8,
               s.image.channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(s.png, s.info);
  for (const PngChunk& chunk : chunks)
    png_write_chunk(s.png, reinterpret_cast<png_const_bytep>(chunk.type.data()), chunk.data.data(), chunk.data.size());
  png_write_image(s.png, s.rows.data());
  png_write_end(s.png, nullptr);
  return true;
}

}  // namespace

Image readPngWithLibpng(std::FILE* file, const std::string& path, Want want, ExitCode failure) {
  PngState s;
  s.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &s, onError, onWarning);
  if (s.png) s.info = png_create_info_struct(s.png);
  if (!s.info) {
    png_destroy_read_struct(&s.png, nullptr, nullptr);
    throw std::bad_alloc();
  }
  bool ok = decode(s, file, want);
  png_destroy_read_struct(&s.png, &s.info, nullptr);
  if (s.refusal) throw CommandError(failure, path + ": " + s.refusal);
  if (!ok) throw CommandError(failure, path + ": damaged PNG file (" + s.message + ")");
  return std::move(s.image);
}

void writePng(std::FILE* file, const std::string& path, const Image& image, int level, int threads,
              const Metadata& metadata) {
  if (threads <= 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const std::vector<PngChunk> chunks = metadataChunks(metadata);
  if (const int bands = bandsFor(image, threads); bands > 1)
    return writePngInBands(file, path, image, level, bands, chunks);
  PngState s;
  s.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &s, onError, onWarning);
  if (s.png) s.info = png_create_info_struct(s.png);
  if (!s.info) {
    png_destroy_write_struct(&s.png, nullptr);
    throw std::bad_alloc();
  }
  s.image.width = image.width;
  s.image.height = image.height;
  s.image.channels = image.channels;
  s.rows.resize(static_cast<std::size_t>(image.height));
  for (int r = 0; r < image.height; ++r)
    s.rows[static_cast<std::size_t>(r)] = const_cast<png_bytep>(image.row(r));  // libpng only reads them
  errno = 0;
  bool ok = encode(s, file, level, chunks);
  const int error = std::ferror(file) ? errno : 0;  // the system's reason beats "Write Error"
  png_destroy_write_struct(&s.png, &s.info);
  if (!ok) throw CommandError(ExitCode::OutputImage, "cannot write " + path + ": " + (error ? std::strerror(error) : s.message));
}

}  // namespace ondamere::cli
