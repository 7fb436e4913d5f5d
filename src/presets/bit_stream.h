// SPDX-License-Identifier: MIT
#pragma once
// The record's bit stream: stream bit n is bit (7 - n mod 8) of byte n / 8, so each byte fills
// from its most significant bit down; a value is written least significant bit first.
// Bits beyond the buffer read as 0 and are not written.
#include <cstddef>
#include <cstdint>
#include <span>

namespace ondamere {

// Reads `width` bits (at most 32) from stream bit `position` on, and advances `position`.
constexpr std::uint32_t readBits(std::span<const std::uint8_t> bytes, std::size_t& position, int width) {
  std::uint32_t value = 0;
  for (int bit = 0; bit < width && bit < 32; ++bit, ++position) {
    const std::size_t byte = position / 8;
    if (byte < bytes.size() && (bytes[byte] >> (7 - position % 8) & 1u)) value |= 1u << bit;
  }
  return value;
}

// Writes the low `width` bits (at most 32) of `value` from stream bit `position` on, and
// advances `position`. Other bits of the buffer are left as they are.
constexpr void writeBits(std::span<std::uint8_t> bytes, std::size_t& position, int width, std::uint32_t value) {
  for (int bit = 0; bit < width && bit < 32; ++bit, ++position) {
    const std::size_t byte = position / 8;
    if (byte >= bytes.size()) continue;
    const auto mask = static_cast<std::uint8_t>(1u << (7 - position % 8));
    if (value >> bit & 1u)
      bytes[byte] = static_cast<std::uint8_t>(bytes[byte] | mask);
    else
      bytes[byte] = static_cast<std::uint8_t>(bytes[byte] & ~mask);
  }
}

}  // namespace ondamere
