// SPDX-License-Identifier: MIT
#include "pictures/win32/embedded_metadata.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <utility>

#include "pictures/png_chunks.h"
#include "platform/portable/crc32.h"

namespace ondamere::cli {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kLargestSegment = 65533;  // a JPEG segment's data after its length

void putBigEndian(Bytes& to, std::uint32_t v, int bytes) {
  for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8) to.push_back(static_cast<std::uint8_t>(v >> shift));
}

std::uint32_t bigEndian(const std::uint8_t* p, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = v << 8 | p[i];
  return v;
}

void segment(Bytes& to, int marker, std::string_view signature, const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  if (signature.size() + size > kLargestSegment) {
    std::fprintf(stderr, "ondamere: a metadata block of %zu bytes is more than a JPEG segment holds; left out\n", size);
    return;
  }
  to.push_back(0xFF);
  to.push_back(static_cast<std::uint8_t>(marker));
  putBigEndian(to, static_cast<std::uint32_t>(2 + signature.size() + size), 2);
  to.insert(to.end(), signature.begin(), signature.end());
  to.insert(to.end(), data, data + size);
}

}  // namespace

Bytes jpegWithMetadata(const std::uint8_t* file, std::size_t size, const Metadata& m) {
  std::size_t at = 2;  // after SOI, and after the encoder's JFIF segment
  if (size >= 6 && file[2] == 0xFF && file[3] == 0xE0) at = std::min(size, 4 + std::size_t{bigEndian(file + 4, 2)});
  Bytes out(file, file + at);
  // The density in the JFIF segment, as the other build's writer sets it.
  const Density d = m.density.unit == Density::Unit::Metre ? m.density.in(Density::Unit::Inch) : m.density;
  if (at >= 18 && std::memcmp(file + 6, "JFIF", 5) == 0 && d.given() && d.x <= 65535 && d.y <= 65535) {
    out[13] = d.unit == Density::Unit::Inch ? 1 : d.unit == Density::Unit::Centimetre ? 2 : 0;
    for (const auto& [to, v] : {std::pair{14, d.x}, std::pair{16, d.y}}) {
      out[to] = static_cast<std::uint8_t>(v >> 8);
      out[to + 1] = static_cast<std::uint8_t>(v);
    }
  }
  segment(out, 0xE1, std::string_view("Exif\0\0", 6), m.exif.data(), m.exif.size());
  segment(out, 0xE1, std::string_view("http://ns.adobe.com/xap/1.0/\0", 29),
          reinterpret_cast<const std::uint8_t*>(m.xmp.data()), m.xmp.size());
  // The profile in parts numbered from 1, each with the count of all.
  constexpr std::size_t kPart = kLargestSegment - 14;
  const std::size_t parts = (m.icc.size() + kPart - 1) / kPart;
  if (parts > 255)
    std::fprintf(stderr, "ondamere: a colour profile of %zu bytes is more than JPEG holds; left out\n", m.icc.size());
  for (std::size_t i = 0; i < parts && parts <= 255; ++i) {
    std::string signature("ICC_PROFILE\0", 12);
    signature += static_cast<char>(i + 1);
    signature += static_cast<char>(parts);
    const std::size_t from = i * kPart;
    segment(out, 0xE2, signature, m.icc.data() + from, std::min(kPart, m.icc.size() - from));
  }
  const Bytes resources = photoshopResources(m.iptc);
  segment(out, 0xED, std::string_view("Photoshop 3.0\0", 14), resources.data(), resources.size());
  out.insert(out.end(), file + at, file + size);
  return out;
}

Bytes pngWithMetadata(const std::uint8_t* file, std::size_t size, const Metadata& m) {
  const std::vector<PngChunk> chunks = metadataChunks(m);
  auto ours = [&](const std::uint8_t* type) {
    const bool profile = !m.icc.empty();
    for (const char* colour : {"sRGB", "gAMA", "cHRM"})
      if (profile && std::memcmp(type, colour, 4) == 0) return true;  // a profile stands for them
    return std::any_of(chunks.begin(), chunks.end(),
                       [&](const PngChunk& c) { return std::memcmp(type, c.type.data(), 4) == 0; });
  };
  constexpr std::size_t kHeader = 8 + 25;  // the signature and IHDR
  if (size < kHeader) return Bytes(file, file + size);
  Bytes out(file, file + kHeader);
  for (const PngChunk& c : chunks) {
    putBigEndian(out, static_cast<std::uint32_t>(c.data.size()), 4);
    const std::size_t type = out.size();
    out.insert(out.end(), c.type.begin(), c.type.end());
    out.insert(out.end(), c.data.begin(), c.data.end());
    putBigEndian(out, platform::crc32(std::span<const std::uint8_t>(out).subspan(type)), 4);
  }
  // The encoder's chunks, less those written above.
  for (std::size_t at = kHeader; at < size;) {
    const std::size_t length = size - at >= 12 ? bigEndian(file + at, 4) : 0;
    const std::size_t end = size - at >= 12 && length <= size - at - 12 ? at + 12 + length : size;
    if (end == size || !ours(file + at + 4)) out.insert(out.end(), file + at, file + end);
    at = end;
  }
  return out;
}

}  // namespace ondamere::cli
