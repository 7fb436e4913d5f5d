// SPDX-License-Identifier: MIT
#pragma once
// The two codecs behind image_io.h. Each reads from or writes to an open stream; errors come back
// as CommandError with the code the caller names.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "commands/exit_status.h"
#include "pictures/image.h"
#include "pictures/metadata.h"

namespace ondamere::cli {

enum class Want { Colour, Grey };

Image readPng(std::FILE* file, const std::string& path, Want want, ExitCode failure);
// A CMYK JPEG is made sRGB through its profile; `profileNow` then gets the profile of the new
// values (sRGB, or none when IN had none).
Image readJpeg(std::FILE* file, const std::string& path, Want want, ExitCode failure,
               std::optional<std::vector<std::uint8_t>>* profileNow = nullptr);
Image readTiff(std::FILE* file, const std::string& path, Want want, ExitCode failure);
Image readWebp(std::FILE* file, const std::string& path, Want want, ExitCode failure);
// HEIC/HEIF and AVIF: the primary image, turned by the file's own transformations.
Image readHeif(std::FILE* file, const std::string& path, Want want, ExitCode failure);

// Said once on standard error: a picture of more than 8 bits a sample is filtered at 8.
void noteEightBits(const std::string& path);
// `threads` may compress a large picture on several threads (0: every core).
// The writers embed `metadata` as their format can.
void writePng(std::FILE* file, const std::string& path, const Image& image, int level, int threads,
              const Metadata& metadata);
void writeJpeg(std::FILE* file, const std::string& path, const Image& image, int quality, const Metadata& metadata);
void writeTiff(std::FILE* file, const std::string& path, const Image& image, const Metadata& metadata);
// `quality` 100 writes lossless WebP.
void writeWebp(std::FILE* file, const std::string& path, const Image& image, int quality, const Metadata& metadata);
void writeHeif(std::FILE* file, const std::string& path, const Image& image, int quality, bool avif,
               const Metadata& metadata);

}  // namespace ondamere::cli
