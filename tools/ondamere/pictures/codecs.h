// SPDX-License-Identifier: MIT
#pragma once
// The two codecs behind image_io.h. Each reads from or writes to an open stream; errors come back
// as CommandError with the code the caller names.
#include <cstdio>
#include <string>

#include "commands/exit_status.h"
#include "pictures/image.h"

namespace ondamere::cli {

enum class Want { Colour, Grey };

Image readPng(std::FILE* file, const std::string& path, Want want, ExitCode failure);
Image readJpeg(std::FILE* file, const std::string& path, Want want, ExitCode failure);
// `threads` may compress a large picture on several threads (0: every core).
void writePng(std::FILE* file, const std::string& path, const Image& image, int level, int threads);
void writeJpeg(std::FILE* file, const std::string& path, const Image& image, int quality);

}  // namespace ondamere::cli
