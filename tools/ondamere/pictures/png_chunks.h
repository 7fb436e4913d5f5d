// SPDX-License-Identifier: MIT
#pragma once
// The chunks that carry a picture's metadata in PNG, written after the header by both writers.
#include <array>
#include <cstdint>
#include <vector>

#include "pictures/metadata.h"

namespace ondamere::cli {

struct PngChunk {
  std::array<char, 4> type;
  std::vector<std::uint8_t> data;
};

// iCCP (the profile, deflated), pHYs, eXIf and the XMP packet's iTXt. PNG has no registered place for
// IPTC, whose fields XMP carries too.
std::vector<PngChunk> metadataChunks(const Metadata& metadata);

// `bytes` as a zlib stream, as iCCP holds a profile.
std::vector<std::uint8_t> zlibStream(const std::vector<std::uint8_t>& bytes);

}  // namespace ondamere::cli
