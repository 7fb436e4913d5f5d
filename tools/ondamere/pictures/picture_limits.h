// SPDX-License-Identifier: MIT
#pragma once
// Bounds on what a picture file may make the command hold: a pixel limit (--max-pixels,
// ONDAMERE_MAX_PIXELS, default one gigapixel) checked on the declared size before any large
// allocation; PNG image data too short for its declared size refused before inflating; standard
// input read into memory only as far as its header says the picture can take.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "commands/exit_status.h"

namespace ondamere::cli {

inline constexpr std::uint64_t kDefaultMaxPixels = 1000000000;

// The limit: set by --max-pixels, else ONDAMERE_MAX_PIXELS, else the default. Throws CommandError
// (ExitCode::Usage) when the variable is not a whole number from 1.
std::uint64_t maxPixels();
void setMaxPixels(std::uint64_t pixels);
// Parses a pixel count (1 to 10^12) or returns 0.
std::uint64_t parsePixelCount(const std::string& text);

// Throws CommandError(failure) when width x height exceeds the limit.
void checkPixelLimit(const std::string& path, std::uint64_t width, std::uint64_t height, ExitCode failure);

// The first bytes of a file say its kind.
enum class PictureKind { Png, Jpeg, Tiff, Webp, Heif, Other };
PictureKind pictureKind(const std::uint8_t* bytes, std::size_t size);

// The limit, on a PNG file's first 33 bytes (its header). Throws CommandError(failure).
void checkPngPixelLimit(const std::uint8_t* head, std::size_t size, const std::string& path, ExitCode failure);

// A whole PNG file: checks the limit, and that its image data can inflate to
// the declared size (deflate expands at most about 1032 to 1). Throws CommandError(failure).
void checkPngBounds(const std::vector<std::uint8_t>& file, const std::string& path, ExitCode failure);

// The rest of a file (or of standard input held in memory), from the stream's position.
std::vector<std::uint8_t> readWhole(std::FILE* file);

// The whole of a stream that cannot seek (standard input, a pipe, a FIFO), checked by its first
// bytes and read no further than the picture its header declares can take. Throws
// CommandError(failure).
std::vector<std::uint8_t> readStream(std::FILE* in, const std::string& name, ExitCode failure);

}  // namespace ondamere::cli
