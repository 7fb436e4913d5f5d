// SPDX-License-Identifier: MIT
// The whole-file PNG decoder with any bytes, against libpng's reader on the same bytes: what the
// decoder decodes, libpng decodes to the same pixels; what it refuses, libpng refuses alike.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "commands/exit_status.h"
#include "pictures/png_decoder.h"

using namespace ondamere::cli;

namespace {

bool sameWithLibpng(const std::uint8_t* data, std::size_t size, Want want, const PngDecoding& decoding) {
  std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
  if (!file) return true;
  bool same = false;
  try {
    const Image image = readPngWithLibpng(file, "fuzz.png", want, ExitCode::InputImage);
    same = decoding.result == PngDecoding::Result::Decoded && image.width == decoding.image.width &&
           image.height == decoding.image.height && image.channels == decoding.image.channels &&
           image.pixels == decoding.image.pixels;
  } catch (const CommandError& e) {
    same = decoding.result == PngDecoding::Result::Refused &&
           std::string(e.what()) == std::string("fuzz.png: ") + decoding.refusal;
  }
  std::fclose(file);
  return same;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Pictures of more than 4 megapixels only cost memory here.
  if (size >= 24) {
    const std::uint64_t w = (std::uint64_t{data[16]} << 24) | (data[17] << 16) | (data[18] << 8) | data[19];
    const std::uint64_t h = (std::uint64_t{data[20]} << 24) | (data[21] << 16) | (data[22] << 8) | data[23];
    if (w * h > (1u << 22)) return 0;
  }
  const std::vector<std::uint8_t> file(data, data + size);
  for (Want want : {Want::Colour, Want::Grey}) {
    const PngDecoding decoding = decodePng(file, want);
    if (decoding.result != PngDecoding::Result::Unsure && !sameWithLibpng(data, size, want, decoding)) std::abort();
  }
  return 0;
}
