// SPDX-License-Identifier: MIT
#include <zlib.h>

#include <new>

#include "pictures/png_chunks.h"

namespace ondamere::cli {

std::vector<std::uint8_t> zlibStream(const std::vector<std::uint8_t>& bytes) {
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::vector<std::uint8_t> out(size);
  if (compress2(out.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()), 9) != Z_OK)
    throw std::bad_alloc();  // compress2 fails only for want of memory here
  out.resize(size);
  return out;
}

}  // namespace ondamere::cli
