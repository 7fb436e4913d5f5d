// SPDX-License-Identifier: MIT
// rowOutputs for AVX-512 (F, BW and VBMI), sixteen pixels at a time, with the integer operations of
// shadeOutput, so the bytes are its bytes. The taps are gathered as in the AVX2 form, but the tone
// entries are not: a row's tones change slowly, so the sixteen pixels of a group share a few tones,
// and each tone's 256 entries, four registers, serve every tap byte of the pixels that have it at
// once (vpermi2b twice and a select on the index's top bit). A group whose tones span more than
// kToneRuns values gathers them. A group with a tap outside the picture, a skipped pixel or a read that could
// pass the end of the source goes through shadeOutput itself. The AVX-512 level chooses it where
// the CPU also has VBMI.
#include "model/row_outputs_avx512.h"

#include <cstddef>
#include <cstdint>
#include <limits>

#include "model/pixel_output.h"

#ifdef ONDAMERE_X86_BATCHES
#if defined(__GNUC__) && !defined(__clang__)
// GCC 12 warns of the undefined pass-through register inside its own AVX-512 intrinsics.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <immintrin.h>

#define ONDAMERE_AVX512_TARGET __attribute__((target("avx512f,avx512bw,avx512vbmi")))

namespace ondamere::model {
namespace {

constexpr int kLanes16 = 16;
constexpr int kRowsAhead16 = 4;  // as in the AVX2 form
constexpr int kToneRuns = 8;     // the widest range of tones in a group looked up by register

// The tone gathers read four bytes where they need one, as in the AVX2 form.
static_assert(offsetof(ToneTable, builtFor) == sizeof(ToneTable::entries) && sizeof(ToneTable::builtFor) >= 3);

bool vectorsFit16(const PassFrame& f) {
  if (f.channels != 3 && f.channels != 4) return false;
  if (f.width < 2 || f.height < 2 || f.rowBytes < static_cast<std::int64_t>(f.width) * f.channels) return false;
  return static_cast<std::int64_t>(f.height) * f.rowBytes <= std::numeric_limits<std::int32_t>::max();
}

ONDAMERE_AVX512_TARGET inline __m512i div255x16(__m512i x) {
  return _mm512_srli_epi32(_mm512_mullo_epi32(x, _mm512_set1_epi32(0x8081)), 23);
}

ONDAMERE_AVX512_TARGET inline __m512i limitBytes16(__m512i x) {
  return _mm512_min_epi32(_mm512_max_epi32(x, _mm512_setzero_si512()), _mm512_set1_epi32(255));
}

ONDAMERE_AVX512_TARGET inline __m512i blend255x16(__m512i a, __m512i b, __m512i m) {
  const __m512i keep = _mm512_sub_epi32(_mm512_set1_epi32(255), m);
  return div255x16(_mm512_add_epi32(_mm512_mullo_epi32(a, m), _mm512_mullo_epi32(b, keep)));
}

// Every byte of v through the 256 entries t0 .. t3 (64 each).
ONDAMERE_AVX512_TARGET inline __m512i lookBytes(__m512i v, __m512i t0, __m512i t1, __m512i t2, __m512i t3) {
  const __m512i low = _mm512_permutex2var_epi8(t0, v, t1);   // entries 0 .. 127 by bits 0-6
  const __m512i high = _mm512_permutex2var_epi8(t2, v, t3);  // entries 128 .. 255
  return _mm512_mask_blend_epi8(_mm512_movepi8_mask(v), low, high);
}

struct Group16 {
  const ShadingScalars& sc;
  const ToneTable& tones;
  const PassFrame& f;
  bool four;
  bool outsideAlphaOwn;
  int outsideAlphaConst;
  std::int64_t rowsAhead;
};

ONDAMERE_AVX512_TARGET bool shadeSixteen(const Group16& g, std::int32_t col, const RowShades& s) {
  const PassFrame& f = g.f;
  const __m512i zero = _mm512_setzero_si512();
  __m512i m = _mm512_set1_epi32(255);
  if (f.mask) {
    const std::uint8_t* row = f.mask + static_cast<std::ptrdiff_t>(f.row) * f.maskRowBytes + col;
    m = _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row)));
    if (_mm512_cmpeq_epi32_mask(m, zero) != 0) return false;
  }

  const __m512i tone = _mm512_loadu_si512(s.tone + col);
  const __m512i fy = _mm512_loadu_si512(s.fy + col);
  const __m512i fx = _mm512_loadu_si512(s.fx + col);
  __m512i ry = _mm512_srai_epi32(fy, 6);
  __m512i rx = _mm512_srai_epi32(fx, 6);
  const __m512i sixtyThree = _mm512_set1_epi32(63);
  const __m512i ay = _mm512_and_si512(fy, sixtyThree);
  const __m512i ax = _mm512_and_si512(fx, sixtyThree);
  const __m512i lastCol = _mm512_set1_epi32(f.width - 2), lastRow = _mm512_set1_epi32(f.height - 2);
  if (g.sc.clampEdges) {
    rx = _mm512_min_epi32(_mm512_max_epi32(rx, zero), lastCol);
    ry = _mm512_min_epi32(_mm512_max_epi32(ry, zero), lastRow);
  }
  const __m512i minusOne = _mm512_set1_epi32(-1);
  __mmask16 inside = _mm512_cmpgt_epi32_mask(rx, minusOne) & _mm512_cmpgt_epi32_mask(ry, minusOne) &
                     _mm512_cmple_epi32_mask(rx, lastCol) & _mm512_cmple_epi32_mask(ry, lastRow);
  if (!g.four) inside &= ~(_mm512_cmpeq_epi32_mask(rx, lastCol) & _mm512_cmpeq_epi32_mask(ry, lastRow));
  if (inside != 0xFFFF) return false;

  const int ch = f.channels;
  const __m512i stride = _mm512_set1_epi32(ch), rowBytes = _mm512_set1_epi32(f.rowBytes);
  const __m512i off0 = _mm512_add_epi32(_mm512_mullo_epi32(ry, rowBytes), _mm512_mullo_epi32(rx, stride));
  const __m512i off1 = _mm512_add_epi32(off0, stride);
  const __m512i off2 = _mm512_add_epi32(off0, rowBytes);
  const __m512i off3 = _mm512_add_epi32(off2, stride);
  const std::uintptr_t ahead = reinterpret_cast<std::uintptr_t>(f.src) + static_cast<std::uintptr_t>(g.rowsAhead);
  _mm_prefetch(reinterpret_cast<const char*>(ahead + static_cast<std::uint32_t>(_mm_cvtsi128_si32(
                                                         _mm512_castsi512_si128(off2)))),
               _MM_HINT_T0);
  _mm_prefetch(reinterpret_cast<const char*>(ahead + static_cast<std::uint32_t>(_mm_extract_epi32(
                                                         _mm512_extracti32x4_epi32(off3, 3), 3))),
               _MM_HINT_T0);
  const __m512i taps[4] = {_mm512_i32gather_epi32(off0, f.src, 1), _mm512_i32gather_epi32(off1, f.src, 1),
                           _mm512_i32gather_epi32(off2, f.src, 1), _mm512_i32gather_epi32(off3, f.src, 1)};
  const __m512i sixtyFour = _mm512_set1_epi32(64);
  const __m512i bx = _mm512_sub_epi32(sixtyFour, ax), by = _mm512_sub_epi32(sixtyFour, ay);
  const __m512i weights[4] = {_mm512_madd_epi16(bx, by), _mm512_madd_epi16(ax, by), _mm512_madd_epi16(bx, ay),
                              _mm512_madd_epi16(ax, ay)};

  // looked[t]: each byte of tap t through its pixel's tone row (the alpha byte too; it is not used).
  __m512i looked[4] = {zero, zero, zero, zero};
  const std::uint8_t* table = g.tones.entries.data();
  // By register when the group's tones lie within kToneRuns of each other, else all gathered.
  __mmask16 pending = 0xFFFF;
  if (_mm512_reduce_max_epi32(tone) - _mm512_reduce_min_epi32(tone) < kToneRuns) {
    alignas(64) std::int32_t toneOf[kLanes16];
    _mm512_store_si512(toneOf, tone);
    while (pending != 0) {
      const int u = toneOf[__builtin_ctz(pending)];
      const __mmask16 same = _mm512_mask_cmpeq_epi32_mask(pending, tone, _mm512_set1_epi32(u));
      const std::uint8_t* row = table + static_cast<std::ptrdiff_t>(u) * 256;
      const __m512i t0 = _mm512_loadu_si512(row), t1 = _mm512_loadu_si512(row + 64);
      const __m512i t2 = _mm512_loadu_si512(row + 128), t3 = _mm512_loadu_si512(row + 192);
      for (int t = 0; t < 4; ++t)
        looked[t] = _mm512_mask_mov_epi32(looked[t], same, lookBytes(taps[t], t0, t1, t2, t3));
      pending = static_cast<__mmask16>(pending & ~same);
    }
  }
  const __m512i byte = _mm512_set1_epi32(0xFF);
  if (pending != 0) {
    // entries[tone * 256 + value], gathered.
    const __m512i toneRow = _mm512_slli_epi32(tone, 8);
    for (int t = 0; t < 4; ++t) {
      __m512i bytes = zero;
      for (int shift = 0; shift < 24; shift += 8) {
        const __m512i index = _mm512_add_epi32(toneRow, _mm512_and_si512(_mm512_srli_epi32(taps[t], shift), byte));
        const __m512i entry = _mm512_mask_i32gather_epi32(zero, pending, index, table, 1);
        bytes = _mm512_or_si512(bytes, _mm512_slli_epi32(_mm512_and_si512(entry, byte), shift));
      }
      looked[t] = _mm512_mask_mov_epi32(looked[t], pending, bytes);
    }
  }

  __m512i sumR = zero, sumG = zero, sumB = zero, sumA = zero;
  for (int t = 0; t < 4; ++t) {
    const __m512i v = looked[t], wt = weights[t];
    sumR = _mm512_add_epi32(sumR, _mm512_madd_epi16(_mm512_and_si512(v, byte), wt));
    sumG = _mm512_add_epi32(sumG, _mm512_madd_epi16(_mm512_and_si512(_mm512_srli_epi32(v, 8), byte), wt));
    sumB = _mm512_add_epi32(sumB, _mm512_madd_epi16(_mm512_and_si512(_mm512_srli_epi32(v, 16), byte), wt));
    if (g.four) sumA = _mm512_add_epi32(sumA, _mm512_madd_epi16(_mm512_srli_epi32(taps[t], 24), wt));
  }
  __m512i r = _mm512_srli_epi32(sumR, 12), gr = _mm512_srli_epi32(sumG, 12), b = _mm512_srli_epi32(sumB, 12);

  const std::ptrdiff_t pos = static_cast<std::ptrdiff_t>(f.row) * f.rowBytes + static_cast<std::ptrdiff_t>(col) * ch;
  // Three bytes a pixel into (or out of) 32-bit lanes, byte 3 of each lane empty.
  const __m512i spread = _mm512_set_epi8(0, 47, 46, 45, 0, 44, 43, 42, 0, 41, 40, 39, 0, 38, 37, 36, 0, 35, 34, 33, 0,
                                         32, 31, 30, 0, 29, 28, 27, 0, 26, 25, 24, 0, 23, 22, 21, 0, 20, 19, 18, 0, 17,
                                         16, 15, 0, 14, 13, 12, 0, 11, 10, 9, 0, 8, 7, 6, 0, 5, 4, 3, 0, 2, 1, 0);
  constexpr __mmask64 kThreeOfFour = 0x7777777777777777ULL, kFortyEight = 0xFFFFFFFFFFFFULL;
  __m512i own = zero;
  if (g.four) {
    own = _mm512_loadu_si512(f.src + pos);
  } else if (f.mask) {
    own = _mm512_maskz_permutexvar_epi8(kThreeOfFour, spread, _mm512_maskz_loadu_epi8(kFortyEight, f.src + pos));
  }
  if (f.mask) {
    r = blend255x16(r, _mm512_and_si512(own, byte), m);
    gr = blend255x16(gr, _mm512_and_si512(_mm512_srli_epi32(own, 8), byte), m);
    b = blend255x16(b, _mm512_and_si512(_mm512_srli_epi32(own, 16), byte), m);
  }
  __m512i out = _mm512_or_si512(_mm512_or_si512(limitBytes16(r), _mm512_slli_epi32(limitBytes16(gr), 8)),
                                _mm512_slli_epi32(limitBytes16(b), 16));

  if (g.four) {
    const __m512i ownAlpha = _mm512_srli_epi32(own, 24);
    __m512i a = _mm512_srli_epi32(sumA, 12);
    if (f.mask) a = blend255x16(a, ownAlpha, m);
    if (g.sc.alphaByWaves) {
      alignas(64) std::int32_t strength[kLanes16];
      for (int i = 0; i < kLanes16; ++i) strength[i] = truncateLimitedOf(s.vis[col + i] * 255, 0, 255);
      const __m512i outsideAlpha = g.outsideAlphaOwn ? ownAlpha : _mm512_set1_epi32(g.outsideAlphaConst);
      a = blend255x16(a, outsideAlpha, _mm512_load_si512(strength));
    }
    out = _mm512_or_si512(out, _mm512_slli_epi32(limitBytes16(a), 24));
    _mm512_storeu_si512(f.dst + pos, out);
  } else {
    const __m512i pack = _mm512_set_epi8(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 62, 61, 60, 58, 57, 56, 54,
                                         53, 52, 50, 49, 48, 46, 45, 44, 42, 41, 40, 38, 37, 36, 34, 33, 32, 30, 29,
                                         28, 26, 25, 24, 22, 21, 20, 18, 17, 16, 14, 13, 12, 10, 9, 8, 6, 5, 4, 2, 1,
                                         0);
    _mm512_mask_storeu_epi8(f.dst + pos, kFortyEight, _mm512_permutexvar_epi8(pack, out));
  }
  return true;
}

}  // namespace

bool rowOutputsAvx512Supported() {
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw") &&
         __builtin_cpu_supports("avx512vbmi");
}

ONDAMERE_AVX512_TARGET void rowOutputsAvx512(const ShadingScalars& sc, const ToneTable& tones, const PassFrame& f,
                                             std::int32_t begin, std::int32_t end, const RowShades& shades) {
  std::int32_t col = begin;
  if (vectorsFit16(f)) {
    const Group16 g{sc, tones, f, f.channels == 4, sc.bgAlpha == 255, sc.bgAlpha, kRowsAhead16 * f.rowBytes};
    for (; col + kLanes16 <= end; col += kLanes16)
      if (!shadeSixteen(g, col, shades)) shadeOutputs(sc, tones, f, col, col + kLanes16, shades);
  }
  shadeOutputs(sc, tones, f, col, end, shades);
}

}  // namespace ondamere::model
#endif
