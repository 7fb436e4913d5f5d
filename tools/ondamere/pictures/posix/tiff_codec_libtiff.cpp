// SPDX-License-Identifier: MIT
// TIFF through libtiff, the whole file in memory: its first page, 8 or 16 bits a sample. Plain
// RGB, RGBA and grey strips are read row by row with their own alpha; every other layout (tiles,
// palettes, separate planes, JPEG-in-TIFF, CMYK) through libtiff's RGBA reader. Written as 8-bit
// RGB or RGBA, Deflate with the horizontal predictor; the metadata is added after (metadata.h).
#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <exception>
#include <memory>
#include <new>

#include "pictures/codecs.h"
#include "pictures/image_io.h"
#include "pictures/picture_limits.h"
#include "pictures/posix/memory_tiff.h"

namespace ondamere::cli {
namespace {

thread_local char tiffMessage[256] = "";

void onTiffError(const char*, const char* format, va_list arguments) {
  std::vsnprintf(tiffMessage, sizeof tiffMessage, format, arguments);
}
void onTiffWarning(const char*, const char*, va_list) {}

void quietTiff() {
  TIFFSetErrorHandler(onTiffError);
  TIFFSetWarningHandler(onTiffWarning);
}

struct TiffCloser {
  void operator()(TIFF* t) const { TIFFClose(t); }
};
using TiffPtr = std::unique_ptr<TIFF, TiffCloser>;

// The most a TIFF compression expands its data: raw samples per byte of the strips.
std::uint64_t expansion(std::uint16_t compression) {
  switch (compression) {
    case COMPRESSION_NONE: return 1;
    case COMPRESSION_PACKBITS: return 128;
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE: return 1032;
    default: return 4096;  // LZW's longest string for one 9-bit code, and JPEG's least bit a block
  }
}

std::uint8_t eightBits(unsigned value, int bits) {
  return bits == 16 ? static_cast<std::uint8_t>((value * 255 + 32767) / 65535) : static_cast<std::uint8_t>(value);
}

struct Layout {
  std::uint32_t width = 0, height = 0;
  std::uint16_t bits = 8, samples = 1, photometric = PHOTOMETRIC_MINISBLACK, planar = PLANARCONFIG_CONTIG;
  std::uint16_t compression = COMPRESSION_NONE, orientation = ORIENTATION_TOPLEFT, extras = 0;
  bool colour() const { return photometric != PHOTOMETRIC_MINISBLACK && photometric != PHOTOMETRIC_MINISWHITE; }
  int colours() const { return colour() ? 3 : 1; }
  bool alpha() const { return extras > 0 && samples > colours(); }
};

Layout layoutOf(TIFF* tif) {
  Layout l;
  TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &l.width);
  TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &l.height);
  TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &l.bits);
  TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &l.samples);
  TIFFGetFieldDefaulted(tif, TIFFTAG_PLANARCONFIG, &l.planar);
  TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &l.compression);
  TIFFGetFieldDefaulted(tif, TIFFTAG_ORIENTATION, &l.orientation);
  if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &l.photometric))
    l.photometric = l.samples >= 3 ? PHOTOMETRIC_RGB : PHOTOMETRIC_MINISBLACK;
  std::uint16_t* types = nullptr;
  TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &l.extras, &types);
  return l;
}

// Rows of plain RGB(A) or grey(+alpha) samples, read as stored.
bool readRows(TIFF* tif, const Layout& l, Image& image, bool grey) {
  std::vector<std::uint8_t> row(static_cast<std::size_t>(TIFFScanlineSize64(tif)));
  if (row.size() < std::size_t{l.width} * l.samples * (l.bits / 8)) return false;  // the tags disagree
  const int colours = l.colours();
  for (std::uint32_t y = 0; y < l.height; ++y) {
    if (TIFFReadScanline(tif, row.data(), y, 0) < 0) return false;
    std::uint8_t* to = image.row(static_cast<int>(y));
    for (std::uint32_t x = 0; x < l.width; ++x) {
      auto sample = [&](int s) {
        const std::size_t at = static_cast<std::size_t>(x) * l.samples + static_cast<std::size_t>(s);
        const unsigned v = l.bits == 16 ? reinterpret_cast<const std::uint16_t*>(row.data())[at] : row[at];
        const std::uint8_t b = eightBits(v, l.bits);
        return l.photometric == PHOTOMETRIC_MINISWHITE && s == 0 ? static_cast<std::uint8_t>(255 - b) : b;
      };
      if (grey) {
        *to++ = sample(0);
        continue;
      }
      for (int c = 0; c < 3; ++c) *to++ = sample(colours == 3 ? c : 0);
      if (image.channels == 4) *to++ = sample(colours);
    }
  }
  return true;
}

// Anything else, through libtiff's RGBA reader, in the stored order (the orientation is turned
// with the other formats').
bool readRgba(TIFF* tif, const Layout& l, Image& image, bool grey) {
  std::vector<std::uint32_t> raster(static_cast<std::size_t>(l.width) * l.height);
  if (!TIFFReadRGBAImageOriented(tif, l.width, l.height, raster.data(), l.orientation, 1)) return false;
  std::uint8_t* to = image.pixels.data();
  for (const std::uint32_t p : raster) {
    if (grey) {
      *to++ = static_cast<std::uint8_t>(TIFFGetR(p));
      continue;
    }
    *to++ = static_cast<std::uint8_t>(TIFFGetR(p));
    *to++ = static_cast<std::uint8_t>(TIFFGetG(p));
    *to++ = static_cast<std::uint8_t>(TIFFGetB(p));
    if (image.channels == 4) *to++ = static_cast<std::uint8_t>(TIFFGetA(p));
  }
  return true;
}

}  // namespace

Image readTiff(std::FILE* file, const std::string& path, Want want, ExitCode failure) {
  quietTiff();
  std::vector<std::uint8_t> bytes = readWhole(file);
  MemoryTiff memory{&bytes};
  tiffMessage[0] = '\0';
  TiffPtr tif(openMemoryTiff(memory, "rc"));  // c: the strips as the file has them, not chopped
  if (!tif) throw CommandError(failure, path + ": damaged TIFF file (" + tiffMessage + ")");
  const Layout l = layoutOf(tif.get());
  if (l.width == 0 || l.height == 0) throw CommandError(failure, path + ": damaged TIFF file (no picture size)");
  if (l.width > kMaxImageSide || l.height > kMaxImageSide)
    throw CommandError(failure, path + ": larger than 32767 pixels on a side");
  checkPixelLimit(path, l.width, l.height, failure);
  if (l.bits != 8 && l.bits != 16 && !(l.bits == 1 && l.samples == 1))
    throw CommandError(failure, path + ": a TIFF of " + std::to_string(l.bits) + " bits a sample, which is not supported");
  // The strips must be able to hold the declared picture before its memory is taken.
  std::uint64_t stored = 0;
  const std::uint32_t parts = TIFFIsTiled(tif.get()) ? TIFFNumberOfTiles(tif.get()) : TIFFNumberOfStrips(tif.get());
  for (std::uint32_t i = 0; i < parts; ++i) stored += TIFFGetStrileByteCount(tif.get(), i);
  stored = std::min<std::uint64_t>(stored, bytes.size());
  const std::uint64_t raw = std::uint64_t{l.width} * l.height * l.samples * l.bits / 8;
  if (raw > stored * expansion(l.compression) + (1 << 20))
    throw CommandError(failure, path + ": damaged TIFF file (" + std::to_string(stored) + " bytes of image data cannot hold " +
                                    std::to_string(l.width) + " x " + std::to_string(l.height) + " pixels)");
  const bool grey = want == Want::Grey;
  if (grey && (l.colour() || l.samples - l.extras != 1)) throw CommandError(failure, path + ": not a greyscale image");
  if (l.bits == 16) noteEightBits(path);
  Image image;
  image.allocate(static_cast<int>(l.width), static_cast<int>(l.height), grey ? 1 : l.alpha() ? 4 : 3);
  const bool plain = !TIFFIsTiled(tif.get()) && l.planar == PLANARCONFIG_CONTIG && l.bits >= 8 &&
                     l.compression != COMPRESSION_JPEG && l.compression != COMPRESSION_OJPEG &&
                     (l.photometric == PHOTOMETRIC_RGB ? l.samples >= 3 : !l.colour());
  tiffMessage[0] = '\0';
  if (!(plain ? readRows(tif.get(), l, image, grey) : readRgba(tif.get(), l, image, grey)))
    throw CommandError(failure, path + ": damaged TIFF file (" + (tiffMessage[0] ? tiffMessage : "unreadable data") + ")");
  return image;
}

void writeTiff(std::FILE* file, const std::string& path, const Image& image, const Metadata& metadata) {
  quietTiff();
  std::vector<std::uint8_t> bytes;
  {
    MemoryTiff memory{&bytes};
    TiffPtr tif(openMemoryTiff(memory, "w"));
    if (!tif) throw CommandError(ExitCode::OutputImage, "cannot write " + path + ": " + tiffMessage);
    const bool alpha = image.channels == 4;
    TIFFSetField(tif.get(), TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(image.width));
    TIFFSetField(tif.get(), TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(image.height));
    TIFFSetField(tif.get(), TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif.get(), TIFFTAG_SAMPLESPERPIXEL, image.channels);
    TIFFSetField(tif.get(), TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
    TIFFSetField(tif.get(), TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif.get(), TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
    TIFFSetField(tif.get(), TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    TIFFSetField(tif.get(), TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif.get(), 0));
    if (alpha) {
      const std::uint16_t unassociated = EXTRASAMPLE_UNASSALPHA;
      TIFFSetField(tif.get(), TIFFTAG_EXTRASAMPLES, 1, &unassociated);
    }
    std::vector<std::uint8_t> row(image.rowBytes());  // the predictor works in place
    for (int r = 0; r < image.height; ++r) {
      std::memcpy(row.data(), image.row(r), row.size());
      if (TIFFWriteScanline(tif.get(), row.data(), static_cast<std::uint32_t>(r), 0) < 0)
        throw CommandError(ExitCode::OutputImage, "cannot write " + path + ": " + tiffMessage);
    }
  }
  if (!metadata.empty()) {
    try {
      bytes = withMetadata(std::move(bytes), metadata);
    } catch (const std::bad_alloc&) {
      throw;
    } catch (const std::exception& e) {
      throw CommandError(ExitCode::OutputImage, "cannot write " + path + ": its metadata: " + e.what());
    }
  }
  if (std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size())
    throw CommandError(ExitCode::OutputImage, "cannot write " + path + ": " + std::strerror(errno));
}

}  // namespace ondamere::cli
