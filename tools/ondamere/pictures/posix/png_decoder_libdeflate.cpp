// SPDX-License-Identifier: MIT
// The whole-file PNG decoder: the chunks before the image data are checked as libpng checks them,
// the IDAT data is gathered and inflated in one call, and the rows are unfiltered and
// converted as libpng's transformations would (palette and transparency to alpha, grey to RGB,
// 16 bits scaled by rounding, 1, 2 and 4 bits expanded, Adam7 placed). Anything unusual (a bad
// CRC, a chunk out of place, a value out of range, a short or long stream) is left to libpng.
#include <libdeflate.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <new>

#include "commands/exit_status.h"
#include "pictures/image_io.h"
#include "pictures/png_decoder.h"
#include "pictures/picture_limits.h"
#include "pictures/png_row_filter.h"

namespace ondamere::cli {
namespace {

constexpr std::uint32_t kLibpngMaxSide = 1000000;   // libpng's own limit on either side
constexpr std::uint32_t kLibpngMaxChunk = 8000000;  // libpng's limit on a chunk other than IDAT

using Result = PngDecoding::Result;

enum ColourType : int { Grey = 0, Rgb = 2, Palette = 3, GreyAlpha = 4, Rgba = 6 };

std::uint32_t bigEndian32(const std::uint8_t* p) {
  return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}
unsigned bigEndian16(const std::uint8_t* p) { return (unsigned{p[0]} << 8) | p[1]; }

int samplesPerPixel(int colourType) {
  switch (colourType) {
    case Grey: return 1;
    case Rgb: return 3;
    case Palette: return 1;
    case GreyAlpha: return 2;
    case Rgba: return 4;
  }
  return 0;
}

bool depthAllowed(int colourType, int depth) {
  switch (colourType) {
    case Grey: return depth == 1 || depth == 2 || depth == 4 || depth == 8 || depth == 16;
    case Palette: return depth == 1 || depth == 2 || depth == 4 || depth == 8;
    case Rgb:
    case GreyAlpha:
    case Rgba: return depth == 8 || depth == 16;
  }
  return false;
}

bool isLetter(std::uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// What the chunks before the image data say.
struct Description {
  std::uint32_t width = 0, height = 0;
  int depth = 0, colourType = 0;
  bool interlaced = false;
  int paletteEntries = 0;
  std::uint8_t palette[256 * 3] = {};  // unused entries black, as libpng keeps them
  bool transparency = false;
  std::uint8_t paletteAlpha[256];      // opaque beyond the tRNS entries
  unsigned transparent[3] = {};        // the transparent grey or RGB sample values

  int samples() const { return samplesPerPixel(colourType); }
  int maxSample() const { return (1 << depth) - 1; }
};

// One reduced image of Adam7, or the whole picture.
struct Pass {
  std::uint32_t x0, y0, dx, dy;
  std::uint32_t width(std::uint32_t w) const { return w > x0 ? (w - x0 + dx - 1) / dx : 0; }
  std::uint32_t height(std::uint32_t h) const { return h > y0 ? (h - y0 + dy - 1) / dy : 0; }
};
constexpr Pass kWhole[1] = {{0, 0, 1, 1}};
constexpr Pass kAdam7[7] = {{0, 0, 8, 8}, {4, 0, 8, 8}, {0, 4, 4, 8}, {2, 0, 4, 4},
                            {0, 2, 2, 4}, {1, 0, 2, 2}, {0, 1, 1, 2}};

std::size_t storedRowBytes(const Description& d, std::uint32_t pixels) {
  return (static_cast<std::size_t>(pixels) * static_cast<std::size_t>(d.samples() * d.depth) + 7) / 8;
}

// The largest IDAT chunk libpng takes for this picture.
std::size_t idatLimit(const Description& d) {
  const std::size_t rowFactor = static_cast<std::size_t>(d.width) * static_cast<std::size_t>(d.samples()) *
                                    (d.depth > 8 ? 2 : 1) + 1 + (d.interlaced ? 6 : 0);
  std::size_t limit = static_cast<std::size_t>(d.height) * rowFactor;
  limit += 6 + 5 * (limit / std::min<std::size_t>(rowFactor, 32566) + 1);
  return std::max<std::size_t>(std::min<std::size_t>(limit, 0x7FFFFFFF), kLibpngMaxChunk);
}

bool readHeader(const std::uint8_t* p, std::uint32_t length, Description& d) {
  if (length != 13) return false;
  d.width = bigEndian32(p);
  d.height = bigEndian32(p + 4);
  d.depth = p[8];
  d.colourType = p[9];
  d.interlaced = p[12] == 1;
  return d.width > 0 && d.height > 0 && d.width <= kLibpngMaxSide && d.height <= kLibpngMaxSide &&
         depthAllowed(d.colourType, d.depth) && p[10] == 0 && p[11] == 0 && p[12] <= 1;
}

bool readPalette(const std::uint8_t* p, std::uint32_t length, Description& d) {
  if (d.paletteEntries > 0 || d.transparency || length == 0 || length % 3 != 0 || length > 256 * 3) return false;
  if ((d.colourType & 2) == 0) return false;  // a palette in a grey picture
  if (d.colourType == Palette && static_cast<int>(length / 3) > (1 << d.depth)) return false;
  d.paletteEntries = static_cast<int>(length / 3);
  std::memcpy(d.palette, p, length);
  return true;
}

bool readTransparency(const std::uint8_t* p, std::uint32_t length, Description& d) {
  if (d.transparency) return false;
  d.transparency = true;
  switch (d.colourType) {
    case Palette:
      if (d.paletteEntries == 0 || length == 0 || static_cast<int>(length) > d.paletteEntries) return false;
      std::memcpy(d.paletteAlpha, p, length);
      return true;
    case Grey:
      d.transparent[0] = length == 2 ? bigEndian16(p) : 0x10000;
      return length == 2 && d.transparent[0] <= static_cast<unsigned>(d.maxSample());
    case Rgb:
      if (length != 6) return false;
      for (int i = 0; i < 3; ++i) {
        d.transparent[i] = bigEndian16(p + 2 * i);
        if (d.transparent[i] > static_cast<unsigned>(d.maxSample())) return false;
      }
      return true;
  }
  return false;  // tRNS beside an alpha channel
}

// Sample k of a stored row, as stored.
unsigned sampleAt(const std::uint8_t* row, std::size_t k, int depth) {
  switch (depth) {
    case 8: return row[k];
    case 16: return bigEndian16(row + 2 * k);
    default: {
      const std::size_t bit = k * static_cast<std::size_t>(depth);
      return (row[bit / 8] >> (8 - depth - static_cast<int>(bit % 8))) & ((1u << depth) - 1);
    }
  }
}

// A stored sample as 8 bits: low depths spread over 0..255, 16 bits rounded.
std::uint8_t eightBits(unsigned v, int depth) {
  if (depth == 16) return static_cast<std::uint8_t>((v * 255 + 32767) / 65535);
  if (depth == 8) return static_cast<std::uint8_t>(v);
  return static_cast<std::uint8_t>(v * (255 / ((1u << depth) - 1)));
}

// Converts `pixels` pixels of an unfiltered stored row to the output layout, `step` bytes apart.
void convertRow(const Description& d, Want want, int channels, const std::uint8_t* row, std::uint32_t pixels,
                std::uint8_t* out, std::size_t step) {
  const int s = d.samples();
  for (std::uint32_t x = 0; x < pixels; ++x, out += step) {
    const std::size_t k = static_cast<std::size_t>(x) * static_cast<std::size_t>(s);
    const unsigned first = sampleAt(row, k, d.depth);
    if (want == Want::Grey) {  // grey or grey with alpha; the alpha is dropped
      out[0] = eightBits(first, d.depth);
      continue;
    }
    switch (d.colourType) {
      case Grey:
      case GreyAlpha:
        out[0] = out[1] = out[2] = eightBits(first, d.depth);
        if (d.colourType == GreyAlpha) out[3] = eightBits(sampleAt(row, k + 1, d.depth), d.depth);
        else if (channels == 4) out[3] = first == d.transparent[0] ? 0 : 255;
        break;
      case Palette:
        std::memcpy(out, d.palette + 3 * first, 3);
        if (channels == 4) out[3] = d.paletteAlpha[first];
        break;
      default: {  // RGB or RGBA
        const unsigned g = sampleAt(row, k + 1, d.depth), b = sampleAt(row, k + 2, d.depth);
        out[0] = eightBits(first, d.depth);
        out[1] = eightBits(g, d.depth);
        out[2] = eightBits(b, d.depth);
        if (d.colourType == Rgba) out[3] = eightBits(sampleAt(row, k + 3, d.depth), d.depth);
        else if (channels == 4)
          out[3] = first == d.transparent[0] && g == d.transparent[1] && b == d.transparent[2] ? 0 : 255;
      }
    }
  }
}

struct DecompressorDeleter {
  void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

// Inflates `stream` into exactly `size` bytes; false unless the stream is whole and fills them exactly.
bool inflateExactly(const std::uint8_t* stream, std::size_t length, std::uint8_t* out, std::size_t size) {
  // zlib refuses matches beyond the window the header names; libdeflate does not look. Whatever
  // fits in the window cannot reach beyond it, so only a smaller window around more data is left
  // to zlib, as is a preset dictionary.
  if (length < 2 || (stream[0] & 0x0F) != 8 || (stream[1] & 0x20) != 0) return false;
  const int window = stream[0] >> 4;
  if (window > 7 || (window < 7 && size > (std::size_t{1} << (window + 8)))) return false;
  std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> d(libdeflate_alloc_decompressor());
  if (!d) throw std::bad_alloc();
  std::size_t used = 0, produced = 0;
  return libdeflate_zlib_decompress_ex(d.get(), stream, length, out, size, &used, &produced) == LIBDEFLATE_SUCCESS &&
         used == length && produced == size;
}

// True when a stored 8-bit row is already the output row.
bool storedAsOutput(const Description& d, Want want) {
  if (d.depth != 8 || d.interlaced) return false;
  if (want == Want::Grey) return d.colourType == Grey;
  return d.colourType == Rgba || (d.colourType == Rgb && !d.transparency);
}

}  // namespace

PngDecoding decodePng(const std::vector<std::uint8_t>& file, Want want) {
  static constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PngDecoding out;
  const std::size_t size = file.size();
  const std::uint8_t* data = file.data();
  if (size < 8 || std::memcmp(data, kSignature, 8) != 0) return out;

  Description d;
  std::memset(d.paletteAlpha, 255, sizeof d.paletteAlpha);
  std::size_t at = 8;
  bool first = true;
  // The chunks up to the first IDAT.
  for (;;) {
    if (size - at < 8) return out;
    const std::uint32_t length = bigEndian32(data + at);
    const std::uint8_t* type = data + at + 4;
    // libpng checks each chunk's name and length as it meets the chunk, the first IDAT's too.
    const bool idat = std::memcmp(type, "IDAT", 4) == 0;
    if (!std::all_of(type, type + 4, isLetter) || length > (idat && !first ? idatLimit(d) : kLibpngMaxChunk))
      return out;
    if (idat) {
      if (first) return out;
      break;
    }
    if (size - at - 8 < std::size_t{length} + 4) return out;
    const std::uint8_t* body = data + at + 8;
    if (libdeflate_crc32(0, type, std::size_t{length} + 4) != bigEndian32(body + length)) return out;
    bool fine = true;
    if (std::memcmp(type, "IHDR", 4) == 0) fine = first && readHeader(body, length, d);
    else if (first) fine = false;
    else if (std::memcmp(type, "PLTE", 4) == 0) fine = readPalette(body, length, d);
    else if (std::memcmp(type, "tRNS", 4) == 0) fine = readTransparency(body, length, d);
    else fine = (type[0] & 0x20) != 0;  // an unknown critical chunk, or IEND already
    if (!fine) return out;
    first = false;
    at += std::size_t{length} + 12;
  }
  if (d.colourType == Palette && d.paletteEntries == 0) return out;

  // The refusals, where libpng's reader makes them: after the header chunks.
  out.result = Result::Refused;
  if (d.width > static_cast<std::uint32_t>(kMaxImageSide) || d.height > static_cast<std::uint32_t>(kMaxImageSide)) {
    out.refusal = "larger than 32767 pixels on a side";
    return out;
  }
  if (want == Want::Grey && (d.colourType & 2) != 0) {
    out.refusal = "not a greyscale image";
    return out;
  }
  out.result = Result::Unsure;

  // The IDAT chunks' data, copied together unless it is one chunk.
  const std::size_t limit = idatLimit(d);
  const std::uint8_t* stream = data + at + 8;
  std::size_t streamLength = 0;
  std::vector<std::uint8_t> joined;
  for (int chunks = 0; size - at >= 8 && std::memcmp(data + at + 4, "IDAT", 4) == 0; ++chunks) {
    const std::uint32_t length = bigEndian32(data + at);
    if (length > limit || size - at - 8 < std::size_t{length} + 4) return out;
    if (libdeflate_crc32(0, data + at + 4, std::size_t{length} + 4) != bigEndian32(data + at + 8 + length)) return out;
    if (chunks == 1) {
      joined.reserve(size - at + streamLength);
      joined.assign(stream, stream + streamLength);
    }
    if (chunks >= 1) joined.insert(joined.end(), data + at + 8, data + at + 8 + length);
    streamLength += length;
    at += std::size_t{length} + 12;
  }
  if (!joined.empty()) stream = joined.data();

  const Pass* passes = d.interlaced ? kAdam7 : kWhole;
  const int passCount = d.interlaced ? 7 : 1;
  std::size_t inflated = 0;
  for (int p = 0; p < passCount; ++p) {
    const std::uint32_t w = passes[p].width(d.width), h = passes[p].height(d.height);
    if (w > 0 && h > 0) inflated += static_cast<std::size_t>(h) * (1 + storedRowBytes(d, w));
  }
  std::vector<std::uint8_t> rows(inflated);
  if (!inflateExactly(stream, streamLength, rows.data(), inflated)) return out;
  std::vector<std::uint8_t>().swap(joined);

  const int channels = want == Want::Grey ? 1 : ((d.colourType & 4) != 0 || d.transparency ? 4 : 3);
  const std::size_t bpp = std::max<std::size_t>(1, static_cast<std::size_t>(d.samples() * d.depth) / 8);
  const std::vector<std::uint8_t> zeros(storedRowBytes(d, d.width), 0);
  if (storedAsOutput(d, want)) {
    // The rows become the picture where they lie, each moved down over the type bytes before it.
    const std::size_t length = storedRowBytes(d, d.width);
    std::uint8_t* base = rows.data();
    if (!unfilterRows(base, d.height, length, bpp, zeros.data(),
                      [&](std::size_t y, const std::uint8_t* row) { std::memmove(base + y * length, row, length); }))
      return out;
    rows.resize(length * d.height);
    out.image.width = static_cast<int>(d.width);
    out.image.height = static_cast<int>(d.height);
    out.image.channels = channels;
    out.image.pixels = std::move(rows);
  } else {
    out.image.allocate(static_cast<int>(d.width), static_cast<int>(d.height), channels);
    std::uint8_t* passRows = rows.data();
    for (int p = 0; p < passCount; ++p) {
      const Pass& pass = passes[p];
      const std::uint32_t w = pass.width(d.width), h = pass.height(d.height);
      if (w == 0 || h == 0) continue;
      const std::size_t length = storedRowBytes(d, w);
      const auto place = [&](std::size_t y, const std::uint8_t* row) {
        std::uint8_t* target = out.image.row(static_cast<int>(pass.y0 + y * pass.dy)) + pass.x0 * static_cast<std::size_t>(channels);
        convertRow(d, want, channels, row, w, target, pass.dx * static_cast<std::size_t>(channels));
      };
      if (!unfilterRows(passRows, h, length, bpp, zeros.data(), place)) return out;
      passRows += static_cast<std::size_t>(h) * (length + 1);
    }
  }
  out.result = Result::Decoded;
  return out;
}

namespace {

// The rest of the stream, up to an error.

}  // namespace

Image readPng(std::FILE* file, const std::string& path, Want want, ExitCode failure) {
  const std::vector<std::uint8_t> data = readWhole(file);
  checkPngBounds(data, path, failure);
  PngDecoding decoding = decodePng(data, want);
  if (decoding.result == PngDecoding::Result::Decoded) return std::move(decoding.image);
  if (decoding.result == PngDecoding::Result::Refused) throw CommandError(failure, path + ": " + decoding.refusal);
  // libpng has the last word, on the same bytes (the stream may not seek back: a pipe).
  if (data.empty()) return readPngWithLibpng(file, path, want, failure);
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> copy(
      fmemopen(const_cast<std::uint8_t*>(data.data()), data.size(), "rb"), std::fclose);
  if (!copy) throw CommandError(failure, "cannot read " + path + ": " + std::strerror(errno));
  return readPngWithLibpng(copy.get(), path, want, failure);
}

}  // namespace ondamere::cli
