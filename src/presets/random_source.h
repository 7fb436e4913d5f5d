// SPDX-License-Identifier: MIT
#pragma once
// The module's pseudo-random source for the random setting generators: the classic 15-bit linear
// congruential generator (state * 214013 + 2531011, result bits 16 to 30), so that a seed gives
// the same values 0 to 32767 on every platform. The filter entry and every UI context seed it from
// the tick count; tests seed it with a fixed value.
#include <cstdint>

namespace ondamere {

inline constexpr std::int32_t kRandomMax = 32767;

void seedRandom(std::uint32_t seed);
// The next value, 0 to kRandomMax.
std::int32_t drawRandom();

}  // namespace ondamere
