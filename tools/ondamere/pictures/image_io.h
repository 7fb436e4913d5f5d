// SPDX-License-Identifier: MIT
#pragma once
// Reading and writing pictures with libpng and libjpeg. Input formats are recognised by their
// content, output formats by the file name's extension. A picture is written to a temporary file
// beside its destination and renamed over it only when complete.
#include <optional>
#include <string>
#include <string_view>

#include "pictures/image.h"
#include "pictures/metadata.h"

namespace ondamere::cli {

enum class FileFormat { Png, Jpeg, Tiff, Webp, Heif, Avif };

// The largest side the host interface carries (a signed 16-bit value).
inline constexpr int kMaxImageSide = 32767;

// Whether the name ends in `suffix` (lower case), in any case.
bool endsWithNoCase(std::string_view text, std::string_view suffix);

// The output format named by the extension (.png, .jpg, .jpeg, .tif, .tiff, .webp, .heic, .heif,
// .avif, any case), or none.
std::optional<FileFormat> formatForName(std::string_view path);

struct ReadOptions {
  bool autoOrient = true;  // turn the pixels upright by their EXIF orientation
};

// A PNG (8 or 16 bits; grey, grey with alpha, RGB, RGBA, palette), JPEG, TIFF, WebP, HEIF or
// AVIF as 8-bit RGB, or RGBA
// when it has transparency (an alpha channel or a transparent colour), upright unless told not;
// with `kept`, its metadata (the orientation marked 1 when turned). "-" is standard input; a
// pipe or FIFO is read as it is. Throws CommandError (ExitCode::InputImage).
Image readPicture(const std::string& path, const ReadOptions& options = {}, Metadata* kept = nullptr);

// A greyscale picture of any of those formats (any depth; alpha ignored) as one 8-bit channel, upright unless told
// not. Throws CommandError (ExitCode::Mask).
Image readGreyscale(const std::string& path, const ReadOptions& options = {});

struct WriteOptions {
  int pngLevel = 6;      // zlib level 0 to 9
  int jpegQuality = 92;  // 1 to 100: JPEG, WebP (100: lossless), HEIF and AVIF
  int threads = 0;       // for compressing a large PNG; 0: every core
  std::optional<FileFormat> format;  // instead of the name's extension
  bool replaceExisting = true;       // false: an existing file is an error and stays
  Keep keep = Keep::All;             // of the metadata handed to writePicture
};

// Whether some pixel of an RGBA picture is not fully opaque (RGB and grey: never).
bool hasTransparency(const Image& image);

// The format's name in messages: "PNG", "JPEG", "TIFF", "WebP", "HEIF", "AVIF".
const char* formatName(FileFormat format);
// The extension a file of the format is given: ".png", ".jpg", ".tif", ".webp", ".heic", ".avif".
const char* extensionOf(FileFormat format);
// The extensions formatForName knows, for messages.
inline constexpr char kPictureExtensions[] = ".png, .jpg, .jpeg, .tif, .tiff, .webp, .heic, .heif or .avif";
// Whether the format keeps transparency (all but JPEG).
bool keepsTransparency(FileFormat format);

// Writes RGB or RGBA in the format of the name's extension (or options.format); JPEG takes RGB,
// or RGBA without transparency (its alpha, all 255, left out). "-" is standard output. Throws
// CommandError (ExitCode::OutputImage); the destination is then untouched. `kept` (IN's
// metadata) is embedded as options.keep says and the format can hold.
void writePicture(const std::string& path, const Image& image, const WriteOptions& options,
                  const Metadata* kept = nullptr);

}  // namespace ondamere::cli
