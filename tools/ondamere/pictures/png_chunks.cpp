// SPDX-License-Identifier: MIT
#include <string_view>

#include "pictures/png_chunks.h"

namespace ondamere::cli {
namespace {

void append(std::vector<std::uint8_t>& to, std::string_view text) { to.insert(to.end(), text.begin(), text.end()); }

}  // namespace

std::vector<PngChunk> metadataChunks(const Metadata& metadata) {
  std::vector<PngChunk> chunks;
  if (!metadata.icc.empty()) {
    PngChunk iccp{{'i', 'C', 'C', 'P'}, {}};
    append(iccp.data, std::string_view("ICC profile\0\0", 13));  // name, its end, deflate
    const std::vector<std::uint8_t> deflated = zlibStream(metadata.icc);
    iccp.data.insert(iccp.data.end(), deflated.begin(), deflated.end());
    chunks.push_back(std::move(iccp));
  }
  if (metadata.density.given()) {
    const Density d = metadata.density.in(Density::Unit::Metre);
    PngChunk phys{{'p', 'H', 'Y', 's'}, {}};
    for (const std::uint32_t v : {d.x, d.y})
      for (int shift = 24; shift >= 0; shift -= 8) phys.data.push_back(static_cast<std::uint8_t>(v >> shift));
    phys.data.push_back(d.unit == Density::Unit::Metre ? 1 : 0);
    chunks.push_back(std::move(phys));
  }
  if (!metadata.exif.empty()) chunks.push_back({{'e', 'X', 'I', 'f'}, metadata.exif});
  if (!metadata.xmp.empty()) {
    PngChunk itxt{{'i', 'T', 'X', 't'}, {}};
    append(itxt.data, std::string_view("XML:com.adobe.xmp\0\0\0\0\0", 22));  // keyword, uncompressed, no language
    append(itxt.data, metadata.xmp);
    chunks.push_back(std::move(itxt));
  }
  return chunks;
}

}  // namespace ondamere::cli
