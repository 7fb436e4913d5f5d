// SPDX-License-Identifier: MIT
// compare_pictures A.png B.png [ALLOWED]: compares the pixels of two 8-bit PNG files byte for
// byte and prints how many bytes differ. Exit status 0 when the sizes and channels agree and at
// most ALLOWED bytes (default 0) differ.
//
// compare_pictures --dialog LINUX.png WINDOWS.png: a picture of a dialog under Windows against the
// Linux picture of the same script. The Windows picture marks what the system drew (frames, system
// controls) transparent; every other pixel must equal the Linux one. Prints the count of differing
// pixels and of those the system drew; exit status 0 when none differ.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Picture {
  png_image image{};
  std::vector<png_byte> pixels;
};

// Reads a picture in its own channels, or with `format` when it is not 0.
bool load(const char* path, Picture& p, png_uint_32 format = 0) {
  p.image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&p.image, path)) {
    std::fprintf(stderr, "%s: %s\n", path, p.image.message);
    return false;
  }
  p.image.format = format ? format : p.image.format & ~PNG_FORMAT_FLAG_LINEAR;  // 8 bits a channel
  p.pixels.resize(PNG_IMAGE_SIZE(p.image));
  if (!png_image_finish_read(&p.image, nullptr, p.pixels.data(), 0, nullptr)) {
    std::fprintf(stderr, "%s: %s\n", path, p.image.message);
    return false;
  }
  return true;
}

int compareDialog(const char* linuxPath, const char* windowsPath) {
  Picture linux, windows;
  if (!load(linuxPath, linux, PNG_FORMAT_RGB) || !load(windowsPath, windows, PNG_FORMAT_RGBA)) return 2;
  long differing = 0, system = 0;
  for (png_uint_32 y = 0; y < windows.image.height; ++y)
    for (png_uint_32 x = 0; x < windows.image.width; ++x) {
      const png_byte* w = &windows.pixels[(std::size_t(y) * windows.image.width + x) * 4];
      if (w[3] == 0) {
        ++system;
        continue;
      }
      const bool inside = x < linux.image.width && y < linux.image.height;
      const png_byte* l = inside ? &linux.pixels[(std::size_t(y) * linux.image.width + x) * 3] : nullptr;
      differing += !inside || std::memcmp(l, w, 3) != 0;
    }
  const bool sameSize = linux.image.width == windows.image.width && linux.image.height == windows.image.height;
  std::printf("%s: %ld differing pixels, %ld drawn by the system not compared%s\n", windowsPath, differing, system,
              sameSize ? "" : " (the sizes differ)");
  return differing == 0 && sameSize ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], "--dialog") == 0) return compareDialog(argv[2], argv[3]);
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: compare_pictures A.png B.png [ALLOWED]\n       compare_pictures --dialog LINUX.png WINDOWS.png\n");
    return 2;
  }
  long allowed = argc == 4 ? std::strtol(argv[3], nullptr, 10) : 0;
  Picture a, b;
  if (!load(argv[1], a) || !load(argv[2], b)) return 2;
  if (a.image.width != b.image.width || a.image.height != b.image.height || a.image.format != b.image.format) {
    std::printf("%s and %s differ in size or channels\n", argv[1], argv[2]);
    return 1;
  }
  long differing = 0;
  int largest = 0;
  for (std::size_t i = 0; i < a.pixels.size(); ++i) {
    int d = std::abs(int(a.pixels[i]) - int(b.pixels[i]));
    if (d) ++differing;
    if (d > largest) largest = d;
  }
  std::printf("%s: %ld of %zu bytes differ (largest difference %d)\n", argv[2], differing, a.pixels.size(), largest);
  return differing <= allowed ? 0 : 1;
}
