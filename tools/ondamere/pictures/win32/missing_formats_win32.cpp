// SPDX-License-Identifier: MIT
// The formats the Windows command does not read or write yet: each says so plainly.
#include "pictures/codecs.h"

namespace ondamere::cli {
namespace {

[[noreturn]] void lacking(const char* format, const std::string& path, ExitCode code) {
  throw CommandError(code, path + ": the Windows command does not read or write " + format + " files");
}

}  // namespace

Image readTiff(std::FILE*, const std::string& path, Want, ExitCode failure) { lacking("TIFF", path, failure); }
Image readWebp(std::FILE*, const std::string& path, Want, ExitCode failure) { lacking("WebP", path, failure); }
Image readHeif(std::FILE*, const std::string& path, Want, ExitCode failure) { lacking("HEIF or AVIF", path, failure); }
void writeTiff(std::FILE*, const std::string& path, const Image&, const Metadata&) {
  lacking("TIFF", path, ExitCode::OutputImage);
}
void writeWebp(std::FILE*, const std::string& path, const Image&, int, const Metadata&) {
  lacking("WebP", path, ExitCode::OutputImage);
}
void writeHeif(std::FILE*, const std::string& path, const Image&, int, bool, const Metadata&) {
  lacking("HEIF or AVIF", path, ExitCode::OutputImage);
}

}  // namespace ondamere::cli
