// SPDX-License-Identifier: MIT
#include "pictures/picture_limits.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace ondamere::cli {
namespace {

constexpr std::uint64_t kLargestCount = 1000000000000;
constexpr std::uint64_t kSlack = std::uint64_t{64} << 20;  // headers, metadata, chunks beside the pixels
constexpr std::uint64_t kDeflateExpansion = 1032;
constexpr std::uint64_t kSmallPicture = std::uint64_t{16} << 20;  // bytes of inflated image data

std::optional<std::uint64_t>& chosenLimit() {
  static std::optional<std::uint64_t> limit;
  return limit;
}

std::uint32_t bigEndian32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

struct PngHeader {
  std::uint64_t width = 0, height = 0;
  std::uint64_t rawBytes = 0;  // the inflated image data: rows with their filter bytes, every pass
};

// IHDR, the first chunk, at byte 8.
std::optional<PngHeader> pngHeader(const std::uint8_t* bytes, std::size_t size) {
  if (size < 33 || bigEndian32(bytes + 8) != 13 || std::memcmp(bytes + 12, "IHDR", 4) != 0) return std::nullopt;
  PngHeader h;
  h.width = bigEndian32(bytes + 16);
  h.height = bigEndian32(bytes + 20);
  const std::uint64_t depth = bytes[24], colourType = bytes[25];
  const std::uint64_t samples = colourType == 2 ? 3 : colourType == 4 ? 2 : colourType == 6 ? 4 : 1;
  const std::uint64_t rowBytes = (h.width * samples * depth + 7) / 8;
  h.rawBytes = h.height * (1 + rowBytes);
  if (bytes[28] == 1) h.rawBytes = h.rawBytes * 15 / 16;  // Adam7: never much less than this
  return h;
}

[[noreturn]] void damaged(const std::string& path, ExitCode failure, const std::string& why) {
  throw CommandError(failure, path + ": damaged " + why);
}

// Reads from `in` until `data` holds `size` bytes or the input ends, growing with what arrives.
void fill(std::FILE* in, const std::string& name, std::vector<std::uint8_t>& data, std::size_t size, ExitCode failure) {
  std::size_t got = data.size();
  while (got < size) {
    const std::size_t want = std::min(size - got, std::size_t{16} << 20);
    data.resize(got + want);
    const std::size_t n = std::fread(data.data() + got, 1, want, in);
    got += n;
    if (n < want) break;
  }
  data.resize(got);
  if (std::ferror(in)) throw CommandError(failure, "cannot read " + name + ": " + std::strerror(errno));
}

// The frame header's size of a JPEG, walking its markers as they arrive.
std::optional<std::pair<std::uint64_t, std::uint64_t>> jpegSize(std::FILE* in, const std::string& name,
                                                                std::vector<std::uint8_t>& data, ExitCode failure) {
  std::size_t at = 2;
  while (at < kSlack) {
    fill(in, name, data, at + 4, failure);
    if (data.size() < at + 4 || data[at] != 0xFF) return std::nullopt;
    const std::uint8_t marker = data[at + 1];
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    const std::size_t length = std::size_t{data[at + 2]} << 8 | data[at + 3];
    if (marker == 0xDA || marker == 0xD9 || length < 2) return std::nullopt;  // scan data before any frame
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) {
      fill(in, name, data, at + 9, failure);
      if (data.size() < at + 9) return std::nullopt;
      return std::pair{std::uint64_t{data[at + 7]} << 8 | data[at + 8], std::uint64_t{data[at + 5]} << 8 | data[at + 6]};
    }
    at += 2 + length;
  }
  return std::nullopt;
}

// The chunks after the header as they arrive, up to IEND: each must look like a chunk (a length
// below 2^31, a name of letters), and all together stay within `bound`.
std::vector<std::uint8_t> readPngChunks(std::FILE* in, const std::string& name, std::vector<std::uint8_t>& data,
                                        std::uint64_t bound, ExitCode failure) {
  std::size_t at = 33;
  while (true) {
    fill(in, name, data, at + 8, failure);
    if (data.size() < at + 8) return std::move(data);  // short: the decoders say how
    const std::uint32_t length = bigEndian32(data.data() + at);
    const std::uint8_t* type = data.data() + at + 4;
    const bool letters = std::all_of(type, type + 4, [](std::uint8_t c) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; });
    if (length > 0x7FFFFFFF || !letters) damaged(name, failure, "PNG file (not a chunk at byte " + std::to_string(at) + ")");
    if (at + 12 + std::uint64_t{length} > bound)
      damaged(name, failure, "PNG file (more data than its declared size can hold)");
    const bool end = std::memcmp(type, "IEND", 4) == 0;
    at += 12 + std::size_t{length};
    fill(in, name, data, at, failure);
    if (end || data.size() < at) return std::move(data);
  }
}

}  // namespace

std::vector<std::uint8_t> readWhole(std::FILE* file) {
  std::vector<std::uint8_t> data;
  const long start = std::ftell(file);
  if (start >= 0 && std::fseek(file, 0, SEEK_END) == 0) {
    const long end = std::ftell(file);
    if (end > start) data.reserve(static_cast<std::size_t>(end - start) + 1);  // + 1 for the read that meets the end
    std::fseek(file, start, SEEK_SET);
  }
  std::size_t got = 0;
  do {
    data.resize(std::max<std::size_t>(data.capacity(), got + 65536));
    got += std::fread(data.data() + got, 1, data.size() - got, file);
  } while (got == data.size());
  data.resize(got);
  return data;
}

std::uint64_t parsePixelCount(const std::string& text) {
  if (text.empty() || text.size() > 13 || text.find_first_not_of("0123456789") != std::string::npos) return 0;
  const std::uint64_t value = std::strtoull(text.c_str(), nullptr, 10);
  return value <= kLargestCount ? value : 0;
}

std::uint64_t maxPixels() {
  if (chosenLimit()) return *chosenLimit();
  const char* variable = std::getenv("ONDAMERE_MAX_PIXELS");
  if (!variable || !*variable) return kDefaultMaxPixels;
  const std::uint64_t value = parsePixelCount(variable);
  if (value == 0)
    throw CommandError(ExitCode::Usage, std::string("ONDAMERE_MAX_PIXELS takes a whole number of pixels from 1, not '") +
                                            variable + "'");
  return value;
}

void setMaxPixels(std::uint64_t pixels) { chosenLimit() = pixels; }

void checkPixelLimit(const std::string& path, std::uint64_t width, std::uint64_t height, ExitCode failure) {
  const std::uint64_t limit = maxPixels();
  if (width * height > limit)
    throw CommandError(failure, path + ": " + std::to_string(width) + " x " + std::to_string(height) + " is " +
                                    std::to_string(width * height) + " pixels, more than the limit of " +
                                    std::to_string(limit) + " (--max-pixels)");
}

PictureKind pictureKind(const std::uint8_t* bytes, std::size_t size) {
  static constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (size >= 8 && std::memcmp(bytes, kPngSignature, 8) == 0) return PictureKind::Png;
  if (size >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF) return PictureKind::Jpeg;
  if (size >= 4 && (std::memcmp(bytes, "II*\0", 4) == 0 || std::memcmp(bytes, "MM\0*", 4) == 0)) return PictureKind::Tiff;
  if (size >= 12 && std::memcmp(bytes, "RIFF", 4) == 0 && std::memcmp(bytes + 8, "WEBP", 4) == 0) return PictureKind::Webp;
  if (size >= 12 && std::memcmp(bytes + 4, "ftyp", 4) == 0) {
    static constexpr const char* kBrands[] = {"heic", "heix", "heim", "heis", "hevc", "hevx", "mif1", "msf1", "avif", "avis"};
    for (const char* brand : kBrands)
      if (std::memcmp(bytes + 8, brand, 4) == 0) return PictureKind::Heif;
  }
  return PictureKind::Other;
}

void checkPngPixelLimit(const std::uint8_t* head, std::size_t size, const std::string& path, ExitCode failure) {
  if (const std::optional<PngHeader> header = pngHeader(head, size))
    checkPixelLimit(path, header->width, header->height, failure);
}

void checkPngBounds(const std::vector<std::uint8_t>& file, const std::string& path, ExitCode failure) {
  const std::optional<PngHeader> header = pngHeader(file.data(), file.size());
  if (!header) return;  // the decoders describe the damage
  checkPixelLimit(path, header->width, header->height, failure);
  std::uint64_t imageData = 0;
  for (std::size_t at = 8; file.size() - at >= 8;) {
    const std::uint64_t length = bigEndian32(file.data() + at);
    const std::uint64_t present = std::min<std::uint64_t>(length, file.size() - at - 8);
    const char* type = reinterpret_cast<const char*>(file.data() + at + 4);
    // An ancillary chunk (lower-case first letter) longer than the file would have libpng take
    // memory for all it declares before finding the end.
    const bool ancillary = type[0] >= 'a' && type[0] <= 'z';
    if (ancillary && length + 4 > file.size() - at - 8)
      damaged(path, failure, "PNG file (its " + std::string(type, 4) + " chunk at byte " + std::to_string(at) +
                                 " declares " + std::to_string(length) + " bytes, more than the file holds)");
    if (std::memcmp(type, "IDAT", 4) == 0) imageData += present;
    if (std::memcmp(file.data() + at + 4, "IEND", 4) == 0 || present < length || file.size() - at - 8 - present < 4)
      break;
    at += static_cast<std::size_t>(length) + 12;
  }
  // Small pictures go on to the decoders, whose messages describe the damage; a large one is
  // refused here, before the memory for its declared size is taken.
  if (header->rawBytes > kSmallPicture && header->rawBytes > imageData * kDeflateExpansion + 1024)
    damaged(path, failure, "PNG file (" + std::to_string(imageData) + " bytes of image data cannot hold " +
                               std::to_string(header->width) + " x " + std::to_string(header->height) + " pixels)");
}

std::vector<std::uint8_t> readStream(std::FILE* in, const std::string& name, ExitCode failure) {
  std::vector<std::uint8_t> data;
  fill(in, name, data, 12, failure);
  std::uint64_t bound = 0;
  bool png = false;
  switch (pictureKind(data.data(), data.size())) {
    case PictureKind::Png: {
      fill(in, name, data, 33, failure);
      const std::optional<PngHeader> header = pngHeader(data.data(), data.size());
      if (!header) damaged(name, failure, "PNG file (no header)");
      checkPixelLimit(name, header->width, header->height, failure);
      bound = header->rawBytes + header->rawBytes / 64 + kSlack;
      png = true;
      break;
    }
    case PictureKind::Jpeg: {
      const auto size = jpegSize(in, name, data, failure);
      if (!size) damaged(name, failure, "JPEG file (no frame header)");
      checkPixelLimit(name, size->first, size->second, failure);
      // Even the largest coefficients take under 6 bytes a pixel (16 x 16 blocks, three components).
      bound = ((size->first + 15) / 16 * 16) * ((size->second + 15) / 16 * 16) * 6 + kSlack;
      break;
    }
    case PictureKind::Webp:
      bound = std::uint64_t{data.size() >= 8 ? data[4] | data[5] << 8 | data[6] << 16 | std::uint32_t{data[7]} << 24 : 0u} + 8;
      break;
    case PictureKind::Tiff:
    case PictureKind::Heif:
      // Their size is not at their start: as much as the largest picture of the limit takes,
      // 16 bits a sample with alpha, uncompressed.
      bound = maxPixels() * 8 + kSlack;
      break;
    case PictureKind::Other:
      throw CommandError(failure, name + ": not a picture file (PNG, JPEG, TIFF, WebP, HEIF or AVIF)");
  }
  if (png) return readPngChunks(in, name, data, bound, failure);
  for (std::size_t step = std::size_t{1} << 20; data.size() <= bound; step = std::min<std::size_t>(step * 2, 256 << 20)) {
    const std::size_t before = data.size();
    fill(in, name, data, static_cast<std::size_t>(std::min<std::uint64_t>(bound + 1, before + step)), failure);
    if (data.size() < std::min<std::uint64_t>(bound + 1, before + step)) return data;  // the end
  }
  const bool jpeg = pictureKind(data.data(), data.size()) == PictureKind::Jpeg;
  damaged(name, failure, std::string(jpeg ? "JPEG" : "picture") + " file (more data than its declared size can hold)");
}

}  // namespace ondamere::cli
