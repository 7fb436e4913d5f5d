// SPDX-License-Identifier: MIT
// The Windows command reads no metadata yet: its pictures are written with none.
#include "pictures/metadata.h"

namespace ondamere::cli {

std::vector<std::uint8_t> photoshopResources(const std::vector<std::uint8_t>&) { return {}; }
Metadata readMetadata(const std::uint8_t*, std::size_t, bool) { return {}; }
std::vector<std::uint8_t> withMetadata(std::vector<std::uint8_t> file, const Metadata&) { return file; }
Metadata readMetadata(const std::string&, bool) { return {}; }

}  // namespace ondamere::cli
