// SPDX-License-Identifier: MIT
#include "pictures/exif_blocks.h"

#include <cstring>

namespace ondamere::cli {
namespace {

constexpr std::uint32_t kOrientation = 274;
constexpr std::uint32_t kShort = 3;

// IFD0 of a TIFF structure: where its entries start and how many there are, in its byte order.
struct Ifd0 {
  std::vector<std::uint8_t>& bytes;
  bool little = false;
  std::size_t at = 0;
  std::size_t count = 0;

  explicit Ifd0(std::vector<std::uint8_t>& exif) : bytes(exif) {
    if (bytes.size() < 8) return;
    little = bytes[0] == 'I' && bytes[1] == 'I';
    if (!little && !(bytes[0] == 'M' && bytes[1] == 'M')) return;
    if (read(2, 2) != 42) return;
    const std::size_t offset = read(4, 4);
    if (offset < 8 || offset > bytes.size() - 2) return;
    const std::size_t entries = read(offset, 2);
    if (entries > (bytes.size() - offset - 2) / 12) return;
    at = offset + 2;
    count = entries;
  }
  bool valid() const { return at > 0; }
  std::uint32_t read(std::size_t from, int size) const {
    std::uint32_t v = 0;
    for (int i = 0; i < size; ++i) v |= std::uint32_t{bytes[from + static_cast<std::size_t>(little ? i : size - 1 - i)]} << 8 * i;
    return v;
  }
  void write(std::size_t to, int size, std::uint32_t v) {
    for (int i = 0; i < size; ++i) bytes[to + static_cast<std::size_t>(little ? i : size - 1 - i)] = static_cast<std::uint8_t>(v >> 8 * i);
  }
  // Where the value of a one-SHORT orientation entry is; 0 when there is none.
  std::size_t orientation() const {
    for (std::size_t e = at; e < at + 12 * count; e += 12)
      if (read(e, 2) == kOrientation && read(e + 2, 2) == kShort && read(e + 4, 4) == 1) return e + 8;
    return 0;
  }
};

}  // namespace

bool readableExif(const std::vector<std::uint8_t>& exif) {
  std::vector<std::uint8_t> copy = exif;
  return Ifd0(copy).valid();
}

int exifOrientation(const std::vector<std::uint8_t>& exif) {
  std::vector<std::uint8_t> copy = exif;
  const Ifd0 ifd(copy);
  const std::size_t value = ifd.valid() ? ifd.orientation() : 0;
  const std::uint32_t o = value ? ifd.read(value, 2) : 1;
  return o >= 1 && o <= 8 ? static_cast<int>(o) : 1;
}

void markUpright(std::vector<std::uint8_t>& exif) {
  Ifd0 ifd(exif);
  if (!ifd.valid()) return;
  if (const std::size_t value = ifd.orientation()) ifd.write(value, 2, 1);
}

void markUpright(std::string& xmp) {
  // As an attribute, tiff:Orientation="6", or an element, <tiff:Orientation>6<.
  for (const char* form : {"tiff:Orientation=\"", "tiff:Orientation='", "<tiff:Orientation>"}) {
    const std::size_t at = xmp.find(form);
    const std::size_t digit = at == std::string::npos ? at : at + std::strlen(form);
    if (digit < xmp.size() && xmp[digit] >= '1' && xmp[digit] <= '8') xmp[digit] = '1';
  }
}

void dropThumbnail(std::vector<std::uint8_t>& exif) {
  Ifd0 ifd(exif);
  if (ifd.valid() && ifd.at + 12 * ifd.count + 4 <= exif.size()) ifd.write(ifd.at + 12 * ifd.count, 4, 0);
}

}  // namespace ondamere::cli
