// SPDX-License-Identifier: MIT
#pragma once
// The output of one shaded pixel from its tone and source position: the reference form, shared
// by the per-pixel shading and the row batches. Internal linkage: a file built for AVX2 keeps its
// own copy.
#include <cstdint>

#include "model/pixel_shading.h"
#include "model/slope_shade.h"
#include "model/tone_table.h"

namespace ondamere::model {
namespace {

inline int limitByte(int x) { return x < 0 ? 0 : (x > 255 ? 255 : x); }

struct Tap {
  int red, green, blue, alpha;
};

// One bilinear tap: inside the image it takes the mapped colour and raw alpha and covers 255;
// outside it keeps the outside values and covers nothing.
inline int sampleSource(const PassFrame& f, const ToneTable& tones, int row, int col, int tone, Tap& tap) {
  if (col < 0 || col > f.width - 1 || row < 0 || row > f.height - 1) return 0;
  const std::uint8_t* p = f.src + static_cast<std::ptrdiff_t>(row) * f.rowBytes +
                          static_cast<std::ptrdiff_t>(col) * f.channels;
  tap.red = tones.lookup(p[0], tone);
  tap.green = tones.lookup(p[1], tone);
  tap.blue = tones.lookup(p[2], tone);
  if (f.channels == 4) tap.alpha = p[3];
  return 255;
}

// The output of a shaded pixel (mask byte m, not 0) at column col: its four source taps through
// the tone table, blended with the mask and the outside values.
[[gnu::always_inline]] inline void shadeOutput(const ShadingScalars& sc, const ToneTable& tones, const PassFrame& f, int col, int m,
                        const PixelShade& s) {
  const std::ptrdiff_t pos = static_cast<std::ptrdiff_t>(f.row) * f.rowBytes +
                             static_cast<std::ptrdiff_t>(col) * f.channels;
  const int tone = s.tone;
  const int fy = s.fy, fx = s.fx;
  int ry = fy >> 6;
  int rx = fx >> 6;
  const int ay = fy & 63;
  const int ax = fx & 63;
  if (sc.clampEdges) {
    if (rx < 0) rx = 0;
    if (ry < 0) ry = 0;
    if (rx > f.width - 2) rx = f.width - 2;
    if (ry > f.height - 2) ry = f.height - 2;
  }

  const int weights[4] = {(64 - ax) * (64 - ay), ax * (64 - ay), (64 - ax) * ay, ax * ay};
  const int tapRow[4] = {ry, ry, ry + 1, ry + 1};
  const int tapCol[4] = {rx, rx + 1, rx, rx + 1};

  const std::uint8_t* own = f.src + pos;
  const bool four = f.channels == 4;
  const int oA = four ? own[3] : 255;
  Tap outside{sc.bgRed, sc.bgGreen, sc.bgBlue, sc.bgAlpha};
  if (four) {
    if (sc.bgAlpha == 255) {
      outside.alpha = oA;
    } else if (sc.bgAlpha == 0) {
      outside = Tap{own[0], own[1], own[2], 0};
    }
  }

  int sumR = 0, sumG = 0, sumB = 0, sumA = 0, sumCov = 0;
  if (rx >= 0 && ry >= 0 && rx < f.width - 1 && ry < f.height - 1) {
    // All four taps inside, the usual case: the same sums without the per-tap bounds tests.
    const std::uint8_t* tap[4];
    tap[0] = f.src + static_cast<std::ptrdiff_t>(ry) * f.rowBytes + static_cast<std::ptrdiff_t>(rx) * f.channels;
    tap[1] = tap[0] + f.channels;
    tap[2] = tap[0] + f.rowBytes;
    tap[3] = tap[2] + f.channels;
    const std::uint8_t* toneRow = tones.entries.data() + tone * 256;  // lookup(value, tone) = toneRow[value]
    for (int t = 0; t < 4; ++t) {
      sumR += toneRow[tap[t][0]] * weights[t];
      sumG += toneRow[tap[t][1]] * weights[t];
      sumB += toneRow[tap[t][2]] * weights[t];
    }
    if (four)
      for (int t = 0; t < 4; ++t) sumA += tap[t][3] * weights[t];
    sumCov = 255 * 4096;
  } else {
    // A tap of weight 0 adds nothing, so every tap is taken: no branch on the weights.
    for (int t = 0; t < 4; ++t) {
      const int wt = weights[t];
      Tap tap = outside;
      const int cov = sampleSource(f, tones, tapRow[t], tapCol[t], tone, tap);
      sumR += tap.red * wt;
      sumG += tap.green * wt;
      sumB += tap.blue * wt;
      sumA += tap.alpha * wt;
      sumCov += cov * wt;
    }
  }

  const bool masked = f.mask != nullptr;
  int rgb[3] = {sumR / 4096, sumG / 4096, sumB / 4096};
  for (int ch = 0; ch < 3; ++ch) {
    if (masked) rgb[ch] = (rgb[ch] * m + own[ch] * (255 - m)) / 255;
    f.dst[pos + ch] = static_cast<std::uint8_t>(limitByte(rgb[ch]));
  }

  if (four) {
    const int cov = sumCov / 4096;
    const int as = sumA / 4096;
    int a = (as * cov + (255 - cov) * outside.alpha) / 255;
    if (masked) a = (a * m + (255 - m) * oA) / 255;
    if (sc.alphaByWaves) {
      const int t = truncateLimitedOf(s.vis * 255, 0, 255);
      a = (t * a + (255 - t) * outside.alpha) / 255;
    }
    f.dst[pos + 3] = static_cast<std::uint8_t>(limitByte(a));
  }
}

// The per-pixel outputs of columns begin .. end - 1 of the frame's row that the mask does not skip:
// the whole row for the reference, a group's columns for a vector form that cannot take them.
inline void shadeOutputs(const ShadingScalars& sc, const ToneTable& tones, const PassFrame& f,
                         std::int32_t begin, std::int32_t end, const RowShades& shades) {
  for (std::int32_t col = begin; col < end; ++col) {
    const int m = f.mask ? f.mask[static_cast<std::ptrdiff_t>(f.row) * f.maskRowBytes + col] : 255;
    if (m != 0) shadeOutput(sc, tones, f, col, m, shades.at(col));
  }
}

}  // namespace
}  // namespace ondamere::model
