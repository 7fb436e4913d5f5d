// SPDX-License-Identifier: MIT
// rowOutputs for AVX2, eight pixels at a time: the taps and tone lookups gathered, the weights,
// sums, blends and limits in 32-bit lanes, with the integer operations of shadeOutput, so the bytes
// are its bytes. A group with a tap outside the picture, a skipped pixel or a read that could pass
// the end of the source goes through shadeOutput itself. Each group also asks for the source lines
// a later row will read (kRowsAhead). Called only once the CPU has AVX2.
#include <immintrin.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>

#include "model/pixel_output.h"
#include "model/row_outputs.h"

namespace ondamere::model {
namespace {

constexpr int kLanes = 8;

// The taps of a row's pixel lie about one source row further down than those of the pixel above
// it, so the lines this many rows below a group's second tap row are the ones a later row's
// group will read: asked for now, they have come from memory by then. On a wave preset's
// photograph a row's taps wander over some 300 source rows, which the hardware's prefetchers do
// not follow; without this the tap gathers wait on memory for half the stage's time.
constexpr int kRowsAhead = 4;

// The gathers read four bytes where they need one: a tone entry at the table's last byte reads
// into the members after it, which lie in the same object.
static_assert(offsetof(ToneTable, builtFor) == sizeof(ToneTable::entries) && sizeof(ToneTable::builtFor) >= 3);

// What the vector form may assume of the whole pass: byte offsets of every tap fit 32 bits.
bool vectorsFit(const PassFrame& f) {
  if (f.channels != 3 && f.channels != 4) return false;
  if (f.width < 2 || f.height < 2 || f.rowBytes < static_cast<std::int64_t>(f.width) * f.channels) return false;
  return static_cast<std::int64_t>(f.height) * f.rowBytes <= std::numeric_limits<std::int32_t>::max();
}

// x / 255 for 0 <= x <= 65535, exactly.
inline __m256i div255(__m256i x) { return _mm256_srli_epi32(_mm256_mullo_epi32(x, _mm256_set1_epi32(0x8081)), 23); }

inline __m256i limitBytes(__m256i x) {
  return _mm256_min_epi32(_mm256_max_epi32(x, _mm256_setzero_si256()), _mm256_set1_epi32(255));
}

// (a * m + b * (255 - m)) / 255 for bytes a, b, m.
inline __m256i blend255(__m256i a, __m256i b, __m256i m) {
  const __m256i keep = _mm256_sub_epi32(_mm256_set1_epi32(255), m);
  return div255(_mm256_add_epi32(_mm256_mullo_epi32(a, m), _mm256_mullo_epi32(b, keep)));
}

struct Group {
  const ShadingScalars& sc;
  const ToneTable& tones;
  const PassFrame& f;
  bool four;
  bool outsideAlphaOwn;       // the outside alpha is the pixel's own (an opaque background)
  __m256i outsideAlphaConst;  // else this
  std::int64_t rowsAhead;     // kRowsAhead rows in bytes
};

// The eight outputs at columns col .. col + 7; false, writing nothing, when a pixel needs shadeOutput.
bool shadeEight(const Group& g, std::int32_t col, const RowShades& s) {
  const PassFrame& f = g.f;
  const __m256i ones = _mm256_set1_epi32(-1);
  __m256i m = _mm256_set1_epi32(255);
  if (f.mask) {
    const std::uint8_t* row = f.mask + static_cast<std::ptrdiff_t>(f.row) * f.maskRowBytes + col;
    m = _mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(row)));
    if (!_mm256_testz_si256(_mm256_cmpeq_epi32(m, _mm256_setzero_si256()), ones)) return false;
  }

  const __m256i tone = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s.tone + col));
  const __m256i fy = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s.fy + col));
  const __m256i fx = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s.fx + col));
  __m256i ry = _mm256_srai_epi32(fy, 6);
  __m256i rx = _mm256_srai_epi32(fx, 6);
  const __m256i sixtyThree = _mm256_set1_epi32(63);
  const __m256i ay = _mm256_and_si256(fy, sixtyThree);
  const __m256i ax = _mm256_and_si256(fx, sixtyThree);
  const __m256i lastCol = _mm256_set1_epi32(f.width - 2), lastRow = _mm256_set1_epi32(f.height - 2);
  if (g.sc.clampEdges) {
    rx = _mm256_min_epi32(_mm256_max_epi32(rx, _mm256_setzero_si256()), lastCol);
    ry = _mm256_min_epi32(_mm256_max_epi32(ry, _mm256_setzero_si256()), lastRow);
  }
  // Every tap inside: 0 <= rx <= width - 2 and 0 <= ry <= height - 2.
  const __m256i minusOne = _mm256_set1_epi32(-1);
  __m256i inside = _mm256_and_si256(_mm256_cmpgt_epi32(rx, minusOne), _mm256_cmpgt_epi32(ry, minusOne));
  inside = _mm256_andnot_si256(_mm256_or_si256(_mm256_cmpgt_epi32(rx, lastCol), _mm256_cmpgt_epi32(ry, lastRow)),
                               inside);
  if (!g.four) {
    // Three bytes a pixel: the last tap of the picture's last pixel would read past its end.
    inside = _mm256_andnot_si256(
        _mm256_and_si256(_mm256_cmpeq_epi32(rx, lastCol), _mm256_cmpeq_epi32(ry, lastRow)), inside);
  }
  if (!_mm256_testc_si256(inside, ones)) return false;

  const int ch = f.channels;
  const __m256i stride = _mm256_set1_epi32(ch);
  const __m256i off0 = _mm256_add_epi32(_mm256_mullo_epi32(ry, _mm256_set1_epi32(f.rowBytes)),
                                        _mm256_mullo_epi32(rx, stride));
  const __m256i off1 = _mm256_add_epi32(off0, stride);
  const __m256i off2 = _mm256_add_epi32(off0, _mm256_set1_epi32(f.rowBytes));
  const __m256i off3 = _mm256_add_epi32(off2, stride);
  // The first and last pixels' lines; a prefetch never faults, so no address needs a test.
  const std::uintptr_t ahead = reinterpret_cast<std::uintptr_t>(f.src) + static_cast<std::uintptr_t>(g.rowsAhead);
  _mm_prefetch(reinterpret_cast<const char*>(ahead + static_cast<std::uint32_t>(_mm256_extract_epi32(off2, 0))),
               _MM_HINT_T0);
  _mm_prefetch(reinterpret_cast<const char*>(ahead + static_cast<std::uint32_t>(_mm256_extract_epi32(off3, 7))),
               _MM_HINT_T0);
  const int* src = reinterpret_cast<const int*>(f.src);
  const __m256i taps[4] = {_mm256_i32gather_epi32(src, off0, 1), _mm256_i32gather_epi32(src, off1, 1),
                           _mm256_i32gather_epi32(src, off2, 1), _mm256_i32gather_epi32(src, off3, 1)};
  const __m256i sixtyFour = _mm256_set1_epi32(64);
  const __m256i bx = _mm256_sub_epi32(sixtyFour, ax), by = _mm256_sub_epi32(sixtyFour, ay);
  // Products of two numbers up to 64 in the low halves of 32-bit lanes: madd_epi16 forms them exactly.
  const __m256i weights[4] = {_mm256_madd_epi16(bx, by), _mm256_madd_epi16(ax, by), _mm256_madd_epi16(bx, ay),
                              _mm256_madd_epi16(ax, ay)};

  // A tone entry: entries[tone * 256 + value].
  const int* table = reinterpret_cast<const int*>(g.tones.entries.data());
  const __m256i byte = _mm256_set1_epi32(0xFF);
  const __m256i toneRow = _mm256_slli_epi32(tone, 8);
  auto toned = [&](__m256i value) {
    return _mm256_and_si256(_mm256_i32gather_epi32(table, _mm256_add_epi32(toneRow, value), 1), byte);
  };
  __m256i sumR = _mm256_setzero_si256(), sumG = sumR, sumB = sumR, sumA = sumR;
  for (int t = 0; t < 4; ++t) {
    const __m256i p = taps[t], wt = weights[t];
    auto channel = [&](int shift) { return _mm256_and_si256(_mm256_srli_epi32(p, shift), byte); };
    sumR = _mm256_add_epi32(sumR, _mm256_madd_epi16(toned(channel(0)), wt));
    sumG = _mm256_add_epi32(sumG, _mm256_madd_epi16(toned(channel(8)), wt));
    sumB = _mm256_add_epi32(sumB, _mm256_madd_epi16(toned(channel(16)), wt));
    if (g.four) sumA = _mm256_add_epi32(sumA, _mm256_madd_epi16(_mm256_srli_epi32(p, 24), wt));
  }
  __m256i r = _mm256_srli_epi32(sumR, 12), gr = _mm256_srli_epi32(sumG, 12), b = _mm256_srli_epi32(sumB, 12);

  const std::ptrdiff_t pos = static_cast<std::ptrdiff_t>(f.row) * f.rowBytes + static_cast<std::ptrdiff_t>(col) * ch;
  __m256i own = _mm256_setzero_si256();
  if (g.four) {
    own = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(f.src + pos));
  } else if (f.mask) {
    alignas(32) std::uint8_t bytes[32] = {};
    std::memcpy(bytes, f.src + pos, 3 * kLanes);
    own = _mm256_i32gather_epi32(reinterpret_cast<const int*>(bytes), _mm256_setr_epi32(0, 3, 6, 9, 12, 15, 18, 21), 1);
  }
  if (f.mask) {
    r = blend255(r, _mm256_and_si256(own, byte), m);
    gr = blend255(gr, _mm256_and_si256(_mm256_srli_epi32(own, 8), byte), m);
    b = blend255(b, _mm256_and_si256(_mm256_srli_epi32(own, 16), byte), m);
  }
  __m256i out = _mm256_or_si256(_mm256_or_si256(limitBytes(r), _mm256_slli_epi32(limitBytes(gr), 8)),
                                _mm256_slli_epi32(limitBytes(b), 16));

  if (g.four) {
    // Every tap inside covers the whole pixel: the alpha is the taps' alpha.
    const __m256i ownAlpha = _mm256_srli_epi32(own, 24);
    __m256i a = _mm256_srli_epi32(sumA, 12);
    if (f.mask) a = blend255(a, ownAlpha, m);
    if (g.sc.alphaByWaves) {
      alignas(32) std::int32_t strength[kLanes];
      for (int i = 0; i < kLanes; ++i) strength[i] = truncateLimitedOf(s.vis[col + i] * 255, 0, 255);
      const __m256i outsideAlpha = g.outsideAlphaOwn ? ownAlpha : g.outsideAlphaConst;
      a = blend255(a, outsideAlpha, _mm256_load_si256(reinterpret_cast<const __m256i*>(strength)));
    }
    out = _mm256_or_si256(out, _mm256_slli_epi32(limitBytes(a), 24));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(f.dst + pos), out);
  } else {
    const __m256i pack = _mm256_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1, 0, 1, 2, 4, 5,
                                          6, 8, 9, 10, 12, 13, 14, -1, -1, -1, -1);
    alignas(32) std::uint8_t bytes[32];
    _mm256_store_si256(reinterpret_cast<__m256i*>(bytes), _mm256_shuffle_epi8(out, pack));
    std::memcpy(f.dst + pos, bytes, 12);
    std::memcpy(f.dst + pos + 12, bytes + 16, 12);
  }
  return true;
}

}  // namespace

void rowOutputsAvx2(const ShadingScalars& sc, const ToneTable& tones, const PassFrame& f, std::int32_t begin,
                    std::int32_t end, const RowShades& shades) {
  std::int32_t col = begin;
  if (vectorsFit(f)) {
    const Group g{sc, tones, f, f.channels == 4, sc.bgAlpha == 255, _mm256_set1_epi32(sc.bgAlpha),
                  kRowsAhead * f.rowBytes};
    for (; col + kLanes <= end; col += kLanes)
      if (!shadeEight(g, col, shades)) shadeOutputs(sc, tones, f, col, col + kLanes, shades);
  }
  shadeOutputs(sc, tones, f, col, end, shades);
}

}  // namespace ondamere::model
