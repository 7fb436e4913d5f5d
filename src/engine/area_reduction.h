// SPDX-License-Identifier: MIT
#pragma once
// Area-averaging reduction of interleaved 8-bit planes by a scale of at least 1: each output
// sample is the mean of the input it covers (output k covers input k * s to (k + 1) * s), formed
// incrementally in two passes, across each row and then down each column, each truncating.
//
// Both passes run over all planes of a pixel at once and stream the rows, so the intermediate
// values need one row of their own, never the host's buffers.
#include <cstdint>

namespace ondamere {

struct PlaneLayout {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t rowBytes = 0;    // stride between rows in bytes
  std::int32_t pixelStep = 1;   // bytes per pixel
};

// The reduced size of one side: truncate(side / scale), computed in double precision.
std::int32_t reducedSide(std::int32_t side, float scale);

// Reduces planes 0 to planes - 1 of `input` into the same planes of `output`, whose size gives the
// reduced image (at most the reduced sizes of the input). Returns false when memory is short.
bool reduceArea(const std::uint8_t* input, const PlaneLayout& in, std::uint8_t* output, const PlaneLayout& out,
                std::int32_t planes, float scale);

}  // namespace ondamere
