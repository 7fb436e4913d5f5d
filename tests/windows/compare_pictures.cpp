// compare_pictures A.png B.png [ALLOWED]: compares the pixels of two 8-bit PNG files byte for
// byte and prints how many bytes differ. Exit status 0 when the sizes and channels agree and at
// most ALLOWED bytes (default 0) differ.
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

struct Picture {
  png_image image{};
  std::vector<png_byte> pixels;
};

bool load(const char* path, Picture& p) {
  p.image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&p.image, path)) {
    std::fprintf(stderr, "%s: %s\n", path, p.image.message);
    return false;
  }
  p.image.format &= ~PNG_FORMAT_FLAG_LINEAR;  // 8 bits a channel
  p.pixels.resize(PNG_IMAGE_SIZE(p.image));
  if (!png_image_finish_read(&p.image, nullptr, p.pixels.data(), 0, nullptr)) {
    std::fprintf(stderr, "%s: %s\n", path, p.image.message);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4) {
    std::fprintf(stderr, "usage: compare_pictures A.png B.png [ALLOWED]\n");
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
