// SPDX-License-Identifier: MIT
// PNG files of the portable backend (screenshots, the desktop icon), through libpng.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

#include "platform/portable/bitmap_file.h"

namespace ondamere::platform {
namespace {
struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

// An 8-bit RGB or RGBA PNG through a temporary file and a rename; fill(y, row) gives row y's bytes.
bool writeRows(const std::string& path, std::int32_t width, std::int32_t height, bool alpha,
               const std::function<void(std::int32_t, std::uint8_t*)>& fill) {
  if (width <= 0 || height <= 0) return false;
  const std::string temporary = path + ".tmp";
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(temporary.c_str(), "wb"));
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return false;
  }
  std::vector<std::uint8_t> row(std::size_t(width) * (alpha ? 4 : 3));
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    file.reset();
    std::remove(temporary.c_str());
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, width, height, 8, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (std::int32_t y = 0; y < height; ++y) {
    fill(y, row.data());
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  if (std::fclose(file.release()) != 0) {
    std::remove(temporary.c_str());
    return false;
  }
  return std::rename(temporary.c_str(), path.c_str()) == 0;
}
}  // namespace

bool writePng(const std::string& path, const Image& image) {
  return writeRows(path, image.width, image.height, false, [&](std::int32_t y, std::uint8_t* row) {
    for (std::int32_t x = 0; x < image.width; ++x) {
      const Color c = image.at(x, y);
      row[3 * x] = redOf(c);
      row[3 * x + 1] = greenOf(c);
      row[3 * x + 2] = blueOf(c);
    }
  });
}

bool writeRgbaPng(const std::string& path, std::int32_t width, std::int32_t height,
                  std::span<const std::uint32_t> argb) {
  if (argb.size() != std::size_t(std::max(width, 0)) * std::size_t(std::max(height, 0))) return false;
  return writeRows(path, width, height, true, [&](std::int32_t y, std::uint8_t* row) {
    for (std::int32_t x = 0; x < width; ++x) {
      const std::uint32_t p = argb[std::size_t(y) * std::size_t(width) + std::size_t(x)];
      std::uint8_t* out = row + 4 * x;
      out[0] = std::uint8_t(p >> 16), out[1] = std::uint8_t(p >> 8), out[2] = std::uint8_t(p);
      out[3] = std::uint8_t(p >> 24);
    }
  });
}

std::optional<Image> readPng(const std::string& path) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return std::nullopt;
  png.format = PNG_FORMAT_RGB;
  if (png.width == 0 || png.height == 0 || png.width > 16384 || png.height > 16384) {
    png_image_free(&png);
    return std::nullopt;
  }
  std::vector<std::uint8_t> buffer(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, buffer.data(), 0, nullptr)) {
    png_image_free(&png);
    return std::nullopt;
  }
  Image image(std::int32_t(png.width), std::int32_t(png.height));
  for (std::size_t i = 0; i < image.pixels.size(); ++i)
    image.pixels[i] = rgb(buffer[3 * i], buffer[3 * i + 1], buffer[3 * i + 2]);
  return image;
}

}  // namespace ondamere::platform
