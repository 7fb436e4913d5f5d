// SPDX-License-Identifier: MIT
// A zlib stream of stored blocks: the Windows command has no deflate of its own, and a profile of a
// few kilobytes is kept as it is, which every zlib reader inflates.
#include <algorithm>

#include "pictures/png_chunks.h"

namespace ondamere::cli {

std::vector<std::uint8_t> zlibStream(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::uint8_t> out{0x78, 0x01};  // deflate, 32 KiB window, check bits
  std::uint32_t a = 1, b = 0;                 // Adler-32
  std::size_t at = 0;
  do {
    const std::size_t length = std::min<std::size_t>(bytes.size() - at, 65535);
    const bool last = at + length == bytes.size();
    out.push_back(last ? 1 : 0);
    for (const std::size_t v : {length, ~length & 0xFFFF}) {
      out.push_back(static_cast<std::uint8_t>(v));
      out.push_back(static_cast<std::uint8_t>(v >> 8));
    }
    for (std::size_t i = at; i < at + length; ++i) {
      a = (a + bytes[i]) % 65521;
      b = (b + a) % 65521;
    }
    out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
               bytes.begin() + static_cast<std::ptrdiff_t>(at + length));
    at += length;
  } while (at < bytes.size());
  const std::uint32_t adler = b << 16 | a;
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(adler >> shift));
  return out;
}

}  // namespace ondamere::cli
