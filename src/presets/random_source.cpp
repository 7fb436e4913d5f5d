// SPDX-License-Identifier: MIT
#include "presets/random_source.h"

namespace ondamere {
namespace {
std::uint32_t state = 1;  // the state before any seeding, as the C library starts
}  // namespace

void seedRandom(std::uint32_t seed) { state = seed; }

std::int32_t drawRandom() {
  state = state * 214013u + 2531011u;  // unsigned: wraps modulo 2^32
  return std::int32_t((state >> 16) & 0x7FFF);
}

}  // namespace ondamere
