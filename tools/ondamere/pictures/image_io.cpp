// SPDX-License-Identifier: MIT
#include "pictures/image_io.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <utility>
#include <vector>

#include "system/atomic_file.h"
#include "system/interrupt.h"
#include "pictures/codecs.h"
#include "pictures/orientation.h"
#include "pictures/picture_limits.h"
#include "commands/exit_status.h"

namespace ondamere::cli {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// A stream that cannot seek (standard input, a pipe, a FIFO), read into memory as far as its
// header allows, as a stream the readers can rewind: in memory on Linux, a temporary file on
// Windows.
std::FILE* openStream(std::FILE* in, const std::string& name, ExitCode failure, std::vector<std::uint8_t>& bytes) {
#ifdef _WIN32
  if (in == stdin) _setmode(_fileno(stdin), _O_BINARY);  // a picture, not text
  bytes = readStream(in, name, failure);
  std::FILE* copy = std::tmpfile();
  if (!copy) return nullptr;
  if (std::fwrite(bytes.data(), 1, bytes.size(), copy) != bytes.size()) {
    std::fclose(copy);
    return nullptr;
  }
  std::rewind(copy);
  std::vector<std::uint8_t>().swap(bytes);
  return copy;
#else
  bytes = readStream(in, name, failure);
  return fmemopen(bytes.empty() ? nullptr : bytes.data(), bytes.size(), "rb");
#endif
}

// A named file that is a pipe or a FIFO (`<(command)`), read as standard input is.
bool isStreamed(const std::string& path) {
  std::error_code error;
  const std::filesystem::file_type type = std::filesystem::status(path, error).type();
  return type == std::filesystem::file_type::fifo || type == std::filesystem::file_type::character;
}

constexpr char kNotAPicture[] = ": not a picture file (PNG, JPEG, TIFF, WebP, HEIF or AVIF)";

Image decodeAny(std::FILE* file, const std::string& name, Want want, ExitCode failure, PictureKind& kind,
                std::optional<std::vector<std::uint8_t>>& profileNow) {
  std::uint8_t head[33] = {};
  const std::size_t got = std::fread(head, 1, sizeof head, file);
  std::rewind(file);
  kind = pictureKind(head, got);
  switch (kind) {
    case PictureKind::Png:
      checkPngPixelLimit(head, got, name, failure);
      if (got > 24 && head[24] == 16) noteEightBits(name);
      return readPng(file, name, want, failure);
    case PictureKind::Jpeg: return readJpeg(file, name, want, failure, &profileNow);
    case PictureKind::Tiff: return readTiff(file, name, want, failure);
    case PictureKind::Webp: return readWebp(file, name, want, failure);
    case PictureKind::Heif: return readHeif(file, name, want, failure);
    case PictureKind::Other: break;
  }
  throw CommandError(failure, name + kNotAPicture);
}

Image readAny(const std::string& path, Want want, ExitCode failure, const ReadOptions& options, Metadata* kept) {
  const bool standard = isStandardStream(path);
  const std::string name = standard ? "standard input" : path;
  std::vector<std::uint8_t> held;  // standard input's bytes, behind the stream
  if (!standard) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
      throw CommandError(failure, "cannot read " + path + ": not a regular file (a folder)");
  }
  FilePtr file;
  if (standard) {
    file.reset(openStream(stdin, name, failure, held));
  } else if (isStreamed(path)) {
    const FilePtr stream(std::fopen(path.c_str(), "rb"));
    if (stream) file.reset(openStream(stream.get(), name, failure, held));
  } else {
    file.reset(std::fopen(path.c_str(), "rb"));
  }
  if (!file) throw CommandError(failure, "cannot read " + name + ": " + std::strerror(errno));
  // The density, from the first bytes (where JPEG and PNG keep it).
  std::vector<std::uint8_t> head(65536);
  const Density density = densityOf(head.data(), std::fread(head.data(), 1, head.size(), file.get()));
  // A signal cut the read short: a pipe cannot be read again from the start.
  if (interrupted()) throw CommandError(ExitCode::Interrupted, "interrupted; nothing written");
  std::rewind(file.get());
  PictureKind kind = PictureKind::Other;
  std::optional<std::vector<std::uint8_t>> profileNow;  // when the colours were converted
  Image image = decodeAny(file.get(), name, want, failure, kind, profileNow);
  file.reset();
  if (!kept && !options.autoOrient) return image;
  // The metadata, from the bytes in memory or the file again (Exiv2 reads only the blocks it
  // needs, not the image data).
  Metadata metadata = held.empty() && !standard ? readMetadata(path, options.autoOrient)
                                                : readMetadata(held.data(), held.size(), options.autoOrient);
  // libheif has turned HEIF pictures by their own transformations already; their EXIF
  // orientation only describes the coded picture.
  if (kind == PictureKind::Heif) metadata.orientation = 1;
  if (profileNow) metadata.icc = std::move(*profileNow);
  metadata.density = density;
  if (options.autoOrient) image = upright(std::move(image), metadata.orientation);
  if (kept) *kept = std::move(metadata);
  return image;
}

}  // namespace

bool endsWithNoCase(std::string_view text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  for (std::size_t i = 0; i < suffix.size(); ++i) {
    char c = text[text.size() - suffix.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != suffix[i]) return false;
  }
  return true;
}


std::optional<FileFormat> formatForName(std::string_view path) {
  static constexpr std::pair<std::string_view, FileFormat> kExtensions[] = {
      {".png", FileFormat::Png},   {".jpg", FileFormat::Jpeg},  {".jpeg", FileFormat::Jpeg}, {".tif", FileFormat::Tiff},
      {".tiff", FileFormat::Tiff}, {".webp", FileFormat::Webp}, {".heic", FileFormat::Heif}, {".heif", FileFormat::Heif},
      {".avif", FileFormat::Avif}};
  for (const auto& [extension, format] : kExtensions)
    if (endsWithNoCase(path, extension)) return format;
  return std::nullopt;
}

const char* formatName(FileFormat format) {
  switch (format) {
    case FileFormat::Png: return "PNG";
    case FileFormat::Jpeg: return "JPEG";
    case FileFormat::Tiff: return "TIFF";
    case FileFormat::Webp: return "WebP";
    case FileFormat::Heif: return "HEIF";
    case FileFormat::Avif: return "AVIF";
  }
  return "?";
}

const char* extensionOf(FileFormat format) {
  switch (format) {
    case FileFormat::Png: return ".png";
    case FileFormat::Jpeg: return ".jpg";
    case FileFormat::Tiff: return ".tif";
    case FileFormat::Webp: return ".webp";
    case FileFormat::Heif: return ".heic";
    case FileFormat::Avif: return ".avif";
  }
  return "";
}

bool keepsTransparency(FileFormat format) { return format != FileFormat::Jpeg; }

void noteEightBits(const std::string& path) {
  static std::atomic<bool> said{false};
  if (!said.exchange(true))
    std::fprintf(stderr, "ondamere: %s: more than 8 bits a sample; filtered and written at 8, as the plug-in takes it\n",
                 path.c_str());
}

Image readPicture(const std::string& path, const ReadOptions& options, Metadata* kept) {
  return readAny(path, Want::Colour, ExitCode::InputImage, options, kept);
}

Image readGreyscale(const std::string& path, const ReadOptions& options) {
  return readAny(path, Want::Grey, ExitCode::Mask, options, nullptr);
}

bool hasTransparency(const Image& image) {
  if (image.channels != 4) return false;
  for (std::size_t i = 3; i < image.pixels.size(); i += 4)
    if (image.pixels[i] != 255) return true;
  return false;
}

namespace {

Image withoutAlpha(const Image& image) {
  Image rgb;
  rgb.allocate(image.width, image.height, 3);
  for (std::size_t from = 0, to = 0; from < image.pixels.size(); from += 4, to += 3)
    std::copy_n(image.pixels.begin() + static_cast<std::ptrdiff_t>(from), 3,
                rgb.pixels.begin() + static_cast<std::ptrdiff_t>(to));
  return rgb;
}

}  // namespace

void writePicture(const std::string& path, const Image& image, const WriteOptions& options, const Metadata* kept) {
  const Metadata metadata = kept ? keptBy(*kept, options.keep) : Metadata{};
  std::optional<FileFormat> format = options.format ? options.format : formatForName(path);
  if (!format)
    throw CommandError(ExitCode::Usage, path + ": the output name must end in " + kPictureExtensions);
  if (*format == FileFormat::Jpeg && (image.channels != 3 && image.channels != 4))
    throw CommandError(ExitCode::Internal, path + ": JPEG takes RGB pictures");
  if (*format == FileFormat::Jpeg && hasTransparency(image))
    throw CommandError(ExitCode::OutputImage, path + ": JPEG cannot keep transparency; write a PNG file");
  AtomicFile out(path, options.replaceExisting ? Existing::Replace : Existing::Keep);
  const std::string name = isStandardStream(path) ? "standard output" : path;
  const int quality = options.jpegQuality;
  switch (*format) {
    case FileFormat::Png: writePng(out.stream(), name, image, options.pngLevel, options.threads, metadata); break;
    case FileFormat::Jpeg:
      if (image.channels == 4)
        writeJpeg(out.stream(), name, withoutAlpha(image), quality, metadata);
      else
        writeJpeg(out.stream(), name, image, quality, metadata);
      break;
    case FileFormat::Tiff: writeTiff(out.stream(), name, image, metadata); break;
    case FileFormat::Webp: writeWebp(out.stream(), name, image, quality, metadata); break;
    case FileFormat::Heif:
    case FileFormat::Avif: writeHeif(out.stream(), name, image, quality, *format == FileFormat::Avif, metadata); break;
  }
  out.commit();
}

}  // namespace ondamere::cli
