// SPDX-License-Identifier: MIT
#pragma once
// Reading PNG: a whole-file decoder that inflates with libdeflate, and libpng's row reader, which
// has the last word on every file the first does not take as well formed. readPng (codecs.h)
// tries the first and falls back on the second, so that the pixels, the refusals and the errors
// are libpng's.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "pictures/codecs.h"

namespace ondamere::cli {

struct PngDecoding {
  enum class Result {
    Decoded,  // `image` holds the picture
    Refused,  // a well-formed file the command does not take; `refusal` says why
    Unsure,   // not plainly well formed: libpng decides
  };
  Result result = Result::Unsure;
  Image image;
  const char* refusal = nullptr;
};

// Decodes a whole PNG file. Throws only std::bad_alloc.
PngDecoding decodePng(const std::vector<std::uint8_t>& file, Want want);

// libpng's reader from the stream's current position. Throws CommandError with `failure`.
Image readPngWithLibpng(std::FILE* file, const std::string& path, Want want, ExitCode failure);

}  // namespace ondamere::cli
