// SPDX-License-Identifier: MIT
#pragma once
// libtiff over bytes in memory: a whole file read, or one being written (to go out as one write).
#include <tiffio.h>

#include <cstdint>
#include <vector>

namespace ondamere::cli {

struct MemoryTiff {
  std::vector<std::uint8_t>* bytes;
  std::uint64_t at = 0;
};

// mode "r" or "w"; null when libtiff refuses (its handlers have said why).
TIFF* openMemoryTiff(MemoryTiff& file, const char* mode);

}  // namespace ondamere::cli
