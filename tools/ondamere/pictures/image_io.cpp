// SPDX-License-Identifier: MIT
#include "pictures/image_io.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "system/atomic_file.h"
#include "system/interrupt.h"
#include "pictures/codecs.h"
#include "pictures/picture_limits.h"
#include "commands/exit_status.h"

namespace ondamere::cli {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Standard input, read into memory as far as its header allows, as a stream the readers can
// rewind: in memory on Linux, a temporary file on Windows.
std::FILE* openStandardInput(ExitCode failure, std::vector<std::uint8_t>& bytes) {
#ifdef _WIN32
  _setmode(_fileno(stdin), _O_BINARY);  // a picture, not text
  bytes = readStandardInput(stdin, failure);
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
  bytes = readStandardInput(stdin, failure);
  return fmemopen(bytes.empty() ? nullptr : bytes.data(), bytes.size(), "rb");
#endif
}

Image readAny(const std::string& path, Want want, ExitCode failure) {
  const bool standard = isStandardStream(path);
  const std::string name = standard ? "standard input" : path;
  std::vector<std::uint8_t> held;  // standard input's bytes, behind the stream
  if (!standard) {
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
      throw CommandError(failure, "cannot read " + path + ": not a regular file (a folder)");
  }
  FilePtr file(standard ? openStandardInput(failure, held) : std::fopen(path.c_str(), "rb"));
  if (!file) throw CommandError(failure, "cannot read " + name + ": " + std::strerror(errno));
  std::uint8_t head[33] = {};
  const std::size_t got = std::fread(head, 1, sizeof head, file.get());
  // A signal cut the read short: a pipe cannot be read again from the start.
  if (interrupted()) throw CommandError(ExitCode::Interrupted, "interrupted; nothing written");
  std::rewind(file.get());
  switch (pictureKind(head, got)) {
    case PictureKind::Png:
      checkPngPixelLimit(head, got, name, failure);
      return readPng(file.get(), name, want, failure);
    case PictureKind::Jpeg: return readJpeg(file.get(), name, want, failure);
    case PictureKind::Other: break;
  }
  throw CommandError(failure, name + ": not a PNG or JPEG file");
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
  if (endsWithNoCase(path, ".png")) return FileFormat::Png;
  if (endsWithNoCase(path, ".jpg") || endsWithNoCase(path, ".jpeg")) return FileFormat::Jpeg;
  return std::nullopt;
}

Image readPicture(const std::string& path) { return readAny(path, Want::Colour, ExitCode::InputImage); }

Image readGreyscale(const std::string& path) { return readAny(path, Want::Grey, ExitCode::Mask); }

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

void writePicture(const std::string& path, const Image& image, const WriteOptions& options) {
  std::optional<FileFormat> format = options.format ? options.format : formatForName(path);
  if (!format) throw CommandError(ExitCode::Usage, path + ": the output name must end in .png, .jpg or .jpeg");
  if (*format == FileFormat::Jpeg && (image.channels != 3 && image.channels != 4))
    throw CommandError(ExitCode::Internal, path + ": JPEG takes RGB pictures");
  if (*format == FileFormat::Jpeg && hasTransparency(image))
    throw CommandError(ExitCode::OutputImage, path + ": JPEG cannot keep transparency; write a PNG file");
  AtomicFile out(path, options.replaceExisting ? Existing::Replace : Existing::Keep);
  const std::string name = isStandardStream(path) ? "standard output" : path;
  if (*format == FileFormat::Png)
    writePng(out.stream(), name, image, options.pngLevel, options.threads);
  else if (image.channels == 4)
    writeJpeg(out.stream(), name, withoutAlpha(image), options.jpegQuality);
  else
    writeJpeg(out.stream(), name, image, options.jpegQuality);
  out.commit();
}

}  // namespace ondamere::cli
