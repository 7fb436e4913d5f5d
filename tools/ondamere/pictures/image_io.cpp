#include "pictures/image_io.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include <cerrno>
#include <cstring>
#include <memory>

#include "system/atomic_file.h"
#include "pictures/codecs.h"
#include "commands/exit_status.h"

namespace ondamere::cli {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// Standard input is copied to a temporary file first: the readers look at the start and rewind.
std::FILE* openStandardInput() {
#ifdef _WIN32
  _setmode(_fileno(stdin), _O_BINARY);  // a picture, not text
#endif
  std::FILE* copy = std::tmpfile();
  if (!copy) return nullptr;
  char buffer[1 << 16];
  std::size_t n = 0;
  while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0)
    if (std::fwrite(buffer, 1, n, copy) != n) break;
  if (std::ferror(stdin) || std::ferror(copy)) {
    std::fclose(copy);
    return nullptr;
  }
  std::rewind(copy);
  return copy;
}

Image readAny(const std::string& path, Want want, ExitCode failure) {
  FilePtr file(isStandardStream(path) ? openStandardInput() : std::fopen(path.c_str(), "rb"));
  if (!file) throw CommandError(failure, "cannot read " + path + ": " + std::strerror(errno));
  unsigned char magic[8] = {};
  std::size_t got = std::fread(magic, 1, sizeof magic, file.get());
  std::rewind(file.get());
  static constexpr unsigned char kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  if (got == 8 && std::memcmp(magic, kPngSignature, 8) == 0) return readPng(file.get(), path, want, failure);
  if (got >= 3 && magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF)
    return readJpeg(file.get(), path, want, failure);
  throw CommandError(failure, path + ": not a PNG or JPEG file");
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

void writePicture(const std::string& path, const Image& image, const WriteOptions& options) {
  std::optional<FileFormat> format = options.format ? options.format : formatForName(path);
  if (!format) throw CommandError(ExitCode::Usage, path + ": the output name must end in .png, .jpg or .jpeg");
  if (*format == FileFormat::Jpeg && image.channels != 3)
    throw CommandError(ExitCode::OutputImage, path + ": JPEG cannot keep transparency; write a PNG file");
  AtomicFile out(path, options.replaceExisting ? Existing::Replace : Existing::Keep);
  if (*format == FileFormat::Png)
    writePng(out.stream(), path, image, options.pngLevel, options.threads);
  else
    writeJpeg(out.stream(), path, image, options.jpegQuality);
  out.commit();
}

}  // namespace ondamere::cli
