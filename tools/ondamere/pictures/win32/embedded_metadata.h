// SPDX-License-Identifier: MIT
#pragma once
// A file the system's encoder wrote, with the metadata set into it as the other build's writers
// embed it: the system's metadata writer takes no whole blocks (and Wine's takes nothing).
#include <cstdint>
#include <vector>

#include "pictures/metadata.h"

namespace ondamere::cli {

// After the JFIF segment: EXIF, XMP, the profile (in as many APP2 parts as it needs) and IPTC.
std::vector<std::uint8_t> jpegWithMetadata(const std::uint8_t* file, std::size_t size, const Metadata& metadata);
// After the header: the chunks of png_chunks.h, in place of the encoder's own of the same kind.
std::vector<std::uint8_t> pngWithMetadata(const std::uint8_t* file, std::size_t size, const Metadata& metadata);

}  // namespace ondamere::cli
