// SPDX-License-Identifier: MIT
// rowOutputs for WebAssembly SIMD128 (the page), four pixels at a time: the geometry, weights,
// sums, blends and limits in 32-bit lanes with the integer operations of shadeOutput, so the bytes
// are its bytes; WebAssembly has no gathers, so each tap's bytes are loaded one by one and their
// tone entries put straight into byte lanes (load8_lane), the weighted sums formed by i16 dot
// products. A group with a tap outside the picture or a skipped pixel goes through shadeOutput
// itself. Built only into the page (ONDAMERE_SIMD128_BATCHES), chosen at the simd128 level.
#ifdef ONDAMERE_SIMD128_BATCHES
#include <wasm_simd128.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "model/pixel_output.h"
#include "model/row_outputs.h"

namespace ondamere::model {
namespace {

constexpr int kLanes = 4;

// What the vector form may assume of the whole pass: byte offsets of every tap fit 32 bits.
bool vectorsFit(const PassFrame& f) {
  if (f.channels != 3 && f.channels != 4) return false;
  if (f.width < 2 || f.height < 2 || f.rowBytes < static_cast<std::int64_t>(f.width) * f.channels) return false;
  return static_cast<std::int64_t>(f.height) * f.rowBytes <= std::numeric_limits<std::int32_t>::max();
}

// x / 255 for 0 <= x <= 65535, exactly.
inline v128_t div255(v128_t x) { return wasm_u32x4_shr(wasm_i32x4_mul(x, wasm_i32x4_splat(0x8081)), 23); }

inline v128_t limitBytes(v128_t x) {
  return wasm_i32x4_min(wasm_i32x4_max(x, wasm_i32x4_splat(0)), wasm_i32x4_splat(255));
}

// (a * m + b * (255 - m)) / 255 for bytes a, b, m.
inline v128_t blend255(v128_t a, v128_t b, v128_t m) {
  const v128_t keep = wasm_i32x4_sub(wasm_i32x4_splat(255), m);
  return div255(wasm_i32x4_add(wasm_i32x4_mul(a, m), wasm_i32x4_mul(b, keep)));
}

struct Group {
  const ShadingScalars& sc;
  const ToneTable& tones;
  const PassFrame& f;
  bool four;
  bool outsideAlphaOwn;  // the outside alpha is the pixel's own (an opaque background)
  v128_t outsideAlphaConst;  // else this
};

// Byte lanes of one channel for the four pixels' four taps: lane (t < 2 ? 0 : 8) + 2 * pixel + t % 2,
// so that widening the low and high halves to 16 bits pairs taps 0, 1 and taps 2, 3 of each pixel.
constexpr int laneOf(int pixel, int tap) { return (tap < 2 ? 0 : 8) + 2 * pixel + tap % 2; }

// The tone entries of channel c of the taps of one pixel (pixel is a constant: the lanes are).
template <int pixel>
inline v128_t tonedTaps(v128_t v, const std::uint8_t* toneRow, const std::uint8_t* const* tap, int c) {
  v = wasm_v128_load8_lane(toneRow + tap[0][c], v, laneOf(pixel, 0));
  v = wasm_v128_load8_lane(toneRow + tap[1][c], v, laneOf(pixel, 1));
  v = wasm_v128_load8_lane(toneRow + tap[2][c], v, laneOf(pixel, 2));
  return wasm_v128_load8_lane(toneRow + tap[3][c], v, laneOf(pixel, 3));
}

template <int pixel>
inline v128_t rawTaps(v128_t v, const std::uint8_t* const* tap, int c) {
  v = wasm_v128_load8_lane(tap[0] + c, v, laneOf(pixel, 0));
  v = wasm_v128_load8_lane(tap[1] + c, v, laneOf(pixel, 1));
  v = wasm_v128_load8_lane(tap[2] + c, v, laneOf(pixel, 2));
  return wasm_v128_load8_lane(tap[3] + c, v, laneOf(pixel, 3));
}

struct Channels {
  v128_t red = wasm_i32x4_splat(0), green = red, blue = red, alpha = red;
};

template <int pixel>
inline void loadPixel(const Group& g, std::int32_t offset, int tone, Channels& c) {
  const PassFrame& f = g.f;
  const std::uint8_t* tap[4];
  tap[0] = f.src + offset;
  tap[1] = tap[0] + f.channels;
  tap[2] = tap[0] + f.rowBytes;
  tap[3] = tap[2] + f.channels;
  const std::uint8_t* toneRow = g.tones.entries.data() + tone * 256;
  c.red = tonedTaps<pixel>(c.red, toneRow, tap, 0);
  c.green = tonedTaps<pixel>(c.green, toneRow, tap, 1);
  c.blue = tonedTaps<pixel>(c.blue, toneRow, tap, 2);
  if (g.four) c.alpha = rawTaps<pixel>(c.alpha, tap, 3);
}

// The weighted sum of one channel's taps for each pixel: w01 and w23 hold the weights of taps 0, 1
// and 2, 3 as pairs of 16-bit lanes, as the widened bytes hold the taps.
inline v128_t weighted(v128_t bytes, v128_t w01, v128_t w23) {
  return wasm_i32x4_add(wasm_i32x4_dot_i16x8(wasm_u16x8_extend_low_u8x16(bytes), w01),
                        wasm_i32x4_dot_i16x8(wasm_u16x8_extend_high_u8x16(bytes), w23));
}

inline v128_t loadFour(const int* p) { return wasm_v128_load(p); }

// The four outputs at columns col .. col + 3; false, writing nothing, when a pixel needs shadeOutput.
bool shadeFour(const Group& g, std::int32_t col, const RowShades& s) {
  const PassFrame& f = g.f;
  v128_t m = wasm_i32x4_splat(255);
  if (f.mask) {
    const std::uint8_t* row = f.mask + static_cast<std::ptrdiff_t>(f.row) * f.maskRowBytes + col;
    std::uint32_t bytes;
    std::memcpy(&bytes, row, 4);
    m = wasm_u32x4_extend_low_u16x8(wasm_u16x8_extend_low_u8x16(wasm_u32x4_splat(bytes)));
    if (wasm_v128_any_true(wasm_i32x4_eq(m, wasm_i32x4_splat(0)))) return false;
  }

  const v128_t fy = loadFour(s.fy + col), fx = loadFour(s.fx + col);
  v128_t ry = wasm_i32x4_shr(fy, 6), rx = wasm_i32x4_shr(fx, 6);
  const v128_t sixtyThree = wasm_i32x4_splat(63);
  const v128_t ay = wasm_v128_and(fy, sixtyThree), ax = wasm_v128_and(fx, sixtyThree);
  const v128_t lastCol = wasm_i32x4_splat(f.width - 2), lastRow = wasm_i32x4_splat(f.height - 2);
  const v128_t zero = wasm_i32x4_splat(0);
  if (g.sc.clampEdges) {
    rx = wasm_i32x4_min(wasm_i32x4_max(rx, zero), lastCol);
    ry = wasm_i32x4_min(wasm_i32x4_max(ry, zero), lastRow);
  }
  // Every tap inside: 0 <= rx <= width - 2 and 0 <= ry <= height - 2.
  const v128_t inside = wasm_v128_and(wasm_v128_and(wasm_i32x4_ge(rx, zero), wasm_i32x4_ge(ry, zero)),
                                      wasm_v128_and(wasm_i32x4_le(rx, lastCol), wasm_i32x4_le(ry, lastRow)));
  if (!wasm_i32x4_all_true(inside)) return false;

  const int ch = f.channels;
  const v128_t off0 = wasm_i32x4_add(wasm_i32x4_mul(ry, wasm_i32x4_splat(f.rowBytes)),
                                     wasm_i32x4_mul(rx, wasm_i32x4_splat(ch)));
  Channels taps;
  loadPixel<0>(g, wasm_i32x4_extract_lane(off0, 0), s.tone[col], taps);
  loadPixel<1>(g, wasm_i32x4_extract_lane(off0, 1), s.tone[col + 1], taps);
  loadPixel<2>(g, wasm_i32x4_extract_lane(off0, 2), s.tone[col + 2], taps);
  loadPixel<3>(g, wasm_i32x4_extract_lane(off0, 3), s.tone[col + 3], taps);

  const v128_t sixtyFour = wasm_i32x4_splat(64);
  const v128_t bx = wasm_i32x4_sub(sixtyFour, ax), by = wasm_i32x4_sub(sixtyFour, ay);
  // Each weight is at most 4096: in the low 16 bits of its lane. Pairs (w0, w1) and (w2, w3).
  const v128_t w0 = wasm_i32x4_mul(bx, by), w1 = wasm_i32x4_mul(ax, by);
  const v128_t w2 = wasm_i32x4_mul(bx, ay), w3 = wasm_i32x4_mul(ax, ay);
  const v128_t w01 = wasm_v128_or(w0, wasm_i32x4_shl(w1, 16)), w23 = wasm_v128_or(w2, wasm_i32x4_shl(w3, 16));
  v128_t r = wasm_u32x4_shr(weighted(taps.red, w01, w23), 12);
  v128_t gr = wasm_u32x4_shr(weighted(taps.green, w01, w23), 12);
  v128_t b = wasm_u32x4_shr(weighted(taps.blue, w01, w23), 12);

  const std::ptrdiff_t pos = static_cast<std::ptrdiff_t>(f.row) * f.rowBytes + static_cast<std::ptrdiff_t>(col) * ch;
  const v128_t byte = wasm_i32x4_splat(0xFF);
  v128_t own = zero;
  if (g.four) {
    own = wasm_v128_load(f.src + pos);
  } else if (f.mask) {
    // Twelve bytes, one pixel to each lane's low three.
    std::uint8_t bytes[16] = {};
    std::memcpy(bytes, f.src + pos, 3 * kLanes);
    own = wasm_i8x16_shuffle(wasm_v128_load(bytes), zero, 0, 1, 2, 16, 3, 4, 5, 16, 6, 7, 8, 16, 9, 10, 11, 16);
  }
  if (f.mask) {
    r = blend255(r, wasm_v128_and(own, byte), m);
    gr = blend255(gr, wasm_v128_and(wasm_u32x4_shr(own, 8), byte), m);
    b = blend255(b, wasm_v128_and(wasm_u32x4_shr(own, 16), byte), m);
  }
  v128_t out = wasm_v128_or(wasm_v128_or(limitBytes(r), wasm_i32x4_shl(limitBytes(gr), 8)),
                            wasm_i32x4_shl(limitBytes(b), 16));

  if (g.four) {
    // Every tap inside covers the whole pixel: the alpha is the taps' alpha.
    const v128_t ownAlpha = wasm_u32x4_shr(own, 24);
    v128_t a = wasm_u32x4_shr(weighted(taps.alpha, w01, w23), 12);
    if (f.mask) a = blend255(a, ownAlpha, m);
    if (g.sc.alphaByWaves) {
      const v128_t strength = wasm_i32x4_make(
          truncateLimitedOf(s.vis[col] * 255, 0, 255), truncateLimitedOf(s.vis[col + 1] * 255, 0, 255),
          truncateLimitedOf(s.vis[col + 2] * 255, 0, 255), truncateLimitedOf(s.vis[col + 3] * 255, 0, 255));
      const v128_t outsideAlpha = g.outsideAlphaOwn ? ownAlpha : g.outsideAlphaConst;
      a = blend255(a, outsideAlpha, strength);
    }
    out = wasm_v128_or(out, wasm_i32x4_shl(limitBytes(a), 24));
    wasm_v128_store(f.dst + pos, out);
  } else {
    const v128_t packed = wasm_i8x16_shuffle(out, out, 0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, 0, 0, 0, 0);
    wasm_v128_store64_lane(f.dst + pos, packed, 0);
    wasm_v128_store32_lane(f.dst + pos + 8, packed, 2);
  }
  return true;
}

}  // namespace

void rowOutputsSimd128(const ShadingScalars& sc, const ToneTable& tones, const PassFrame& f, std::int32_t begin,
                       std::int32_t end, const RowShades& shades) {
  std::int32_t col = begin;
  if (vectorsFit(f)) {
    const Group g{sc, tones, f, f.channels == 4, sc.bgAlpha == 255, wasm_i32x4_splat(sc.bgAlpha)};
    for (; col + kLanes <= end; col += kLanes)
      if (!shadeFour(g, col, shades)) shadeOutputs(sc, tones, f, col, col + kLanes, shades);
  }
  shadeOutputs(sc, tones, f, col, end, shades);
}

}  // namespace ondamere::model
#endif
