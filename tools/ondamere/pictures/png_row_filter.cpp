// SPDX-License-Identifier: MIT
#include "pictures/png_row_filter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ondamere::cli {
namespace {

inline std::uint8_t paethPredictor(int a, int b, int c) {
  const int pa = std::abs(b - c);
  const int pb = std::abs(a - c);
  const int pc = std::abs(a + b - 2 * c);
  if (pa <= pb && pa <= pc) return static_cast<std::uint8_t>(a);
  return static_cast<std::uint8_t>(pb <= pc ? b : c);
}

// The filtered byte x, with a to its left, b above and c above left.
template <RowFilter F>
inline std::uint8_t filtered(int x, int a, int b, int c) {
  if constexpr (F == RowFilter::None) return static_cast<std::uint8_t>(x);
  if constexpr (F == RowFilter::Sub) return static_cast<std::uint8_t>(x - a);
  if constexpr (F == RowFilter::Up) return static_cast<std::uint8_t>(x - b);
  if constexpr (F == RowFilter::Average) return static_cast<std::uint8_t>(x - (a + b) / 2);
  if constexpr (F == RowFilter::Paeth) return static_cast<std::uint8_t>(x - paethPredictor(a, b, c));
}

// Calls visit(i, filtered byte) for every byte of the row; bytes left of the row count as 0.
template <RowFilter F, typename Visit>
inline void eachFiltered(const std::uint8_t* row, const std::uint8_t* previous, std::size_t length, std::size_t bpp,
                         Visit&& visit) {
  const std::size_t lead = std::min(bpp, length);
  for (std::size_t i = 0; i < lead; ++i) visit(i, filtered<F>(row[i], 0, previous[i], 0));
  for (std::size_t i = lead; i < length; ++i)
    visit(i, filtered<F>(row[i], row[i - bpp], previous[i], previous[i - bpp]));
}

template <RowFilter F>
void apply(const std::uint8_t* row, const std::uint8_t* previous, std::size_t length, std::size_t bpp,
           std::uint8_t* out) {
  out[0] = static_cast<std::uint8_t>(F);
  eachFiltered<F>(row, previous, length, bpp, [out](std::size_t i, std::uint8_t v) { out[1 + i] = v; });
}

// The sum of the filtered bytes read as signed magnitudes.
template <RowFilter F>
std::size_t cost(const std::uint8_t* row, const std::uint8_t* previous, std::size_t length, std::size_t bpp) {
  std::size_t sum = 0;
  eachFiltered<F>(row, previous, length, bpp, [&sum](std::size_t, std::uint8_t v) { sum += v < 128 ? v : 256 - v; });
  return sum;
}

#if defined(__SSE2__)
// Average and Paeth reversed a pixel at a time, the channels side by side in 16-bit lanes: each
// pixel waits for the one to its left, so the gain is in doing its channels at once.
// Bytes assembled in a register, not through memory, which would stall on a 3-byte copy.
template <std::size_t Bpp>
__m128i loadPixel(const std::uint8_t* p) {
  std::uint32_t v = p[0] | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16);
  if constexpr (Bpp == 4) v |= std::uint32_t{p[3]} << 24;
  return _mm_unpacklo_epi8(_mm_cvtsi32_si128(static_cast<int>(v)), _mm_setzero_si128());
}
template <std::size_t Bpp>
void storePixel(std::uint8_t* p, __m128i v) {
  const std::uint32_t bytes = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_packus_epi16(v, v)));
  for (std::size_t k = 0; k < Bpp; ++k) p[k] = static_cast<std::uint8_t>(bytes >> (8 * k));
}
inline __m128i absolute(__m128i v) { return _mm_max_epi16(v, _mm_sub_epi16(_mm_setzero_si128(), v)); }

inline __m128i paethPredicted(__m128i a, __m128i b, __m128i c) {
  const __m128i pa = absolute(_mm_sub_epi16(b, c));
  const __m128i pb = absolute(_mm_sub_epi16(a, c));
  const __m128i pc = absolute(_mm_add_epi16(_mm_sub_epi16(b, c), _mm_sub_epi16(a, c)));
  const __m128i least = _mm_min_epi16(_mm_min_epi16(pa, pb), pc);
  const __m128i takeA = _mm_cmpeq_epi16(least, pa);
  const __m128i takeB = _mm_andnot_si128(takeA, _mm_cmpeq_epi16(least, pb));
  return _mm_or_si128(_mm_and_si128(takeA, a),
                      _mm_or_si128(_mm_and_si128(takeB, b), _mm_andnot_si128(_mm_or_si128(takeA, takeB), c)));
}

template <std::size_t Bpp, RowFilter F>
void unfilterPixels(std::uint8_t* row, const std::uint8_t* previous, std::size_t length) {
  const __m128i low = _mm_set1_epi16(0xFF);
  __m128i a = _mm_setzero_si128(), c = _mm_setzero_si128();
  for (std::size_t i = 0; i + Bpp <= length; i += Bpp) {
    const __m128i b = loadPixel<Bpp>(previous + i);
    const __m128i x = loadPixel<Bpp>(row + i);
    const __m128i predicted =
        F == RowFilter::Average ? _mm_srli_epi16(_mm_add_epi16(a, b), 1) : paethPredicted(a, b, c);
    a = _mm_and_si128(_mm_add_epi16(x, predicted), low);
    c = b;
    storePixel<Bpp>(row + i, a);
  }
}

// Two Paeth rows at once, the second a pixel behind the first in the register's upper half: the
// second's pixel above is the one the first just finished, and the two chains of waiting overlap.
template <std::size_t Bpp>
void unfilterPaethPixelPairs(std::uint8_t* first, std::uint8_t* second, const std::uint8_t* previous,
                             std::size_t pixels) {
  const __m128i low = _mm_set1_epi16(0xFF), zero = _mm_setzero_si128();
  __m128i a = zero, c = zero;  // lower half: the first row's pixel i; upper half: the second's i - 1
  for (std::size_t i = 0; i <= pixels; ++i) {
    const bool inFirst = i < pixels, inSecond = i > 0;
    const __m128i b = _mm_unpacklo_epi64(inFirst ? loadPixel<Bpp>(previous + i * Bpp) : zero, a);
    const __m128i x = _mm_unpacklo_epi64(inFirst ? loadPixel<Bpp>(first + i * Bpp) : zero,
                                         inSecond ? loadPixel<Bpp>(second + (i - 1) * Bpp) : zero);
    a = _mm_and_si128(_mm_add_epi16(x, paethPredicted(a, b, c)), low);
    c = b;
    if (inFirst) storePixel<Bpp>(first + i * Bpp, a);
    if (inSecond) storePixel<Bpp>(second + (i - 1) * Bpp, _mm_unpackhi_epi64(a, a));
  }
}

bool unfilterPaethPairFast(std::uint8_t* first, std::uint8_t* second, const std::uint8_t* previous,
                           std::size_t length, std::size_t bpp) {
  if (length % bpp != 0) return false;
  if (bpp == 3) unfilterPaethPixelPairs<3>(first, second, previous, length / 3);
  else if (bpp == 4) unfilterPaethPixelPairs<4>(first, second, previous, length / 4);
  else return false;
  return true;
}

// True when the row was done here.
bool unfilterFast(RowFilter filter, std::uint8_t* row, const std::uint8_t* previous, std::size_t length,
                  std::size_t bpp) {
  if (length % bpp != 0 || (filter != RowFilter::Average && filter != RowFilter::Paeth)) return false;
  const bool paeth = filter == RowFilter::Paeth;
  switch (bpp) {
    case 3:
      paeth ? unfilterPixels<3, RowFilter::Paeth>(row, previous, length)
            : unfilterPixels<3, RowFilter::Average>(row, previous, length);
      return true;
    case 4:
      paeth ? unfilterPixels<4, RowFilter::Paeth>(row, previous, length)
            : unfilterPixels<4, RowFilter::Average>(row, previous, length);
      return true;
  }
  return false;
}
#else
bool unfilterFast(RowFilter, std::uint8_t*, const std::uint8_t*, std::size_t, std::size_t) { return false; }
bool unfilterPaethPairFast(std::uint8_t*, std::uint8_t*, const std::uint8_t*, std::size_t, std::size_t) {
  return false;
}
#endif

}  // namespace

void filterRow(FilterChoice choice, const std::uint8_t* row, const std::uint8_t* previous, std::size_t length,
               std::size_t bpp, std::uint8_t* out) {
  if (choice == FilterChoice::Paeth) return apply<RowFilter::Paeth>(row, previous, length, bpp, out);
  // As libpng chooses: the least sum, the earlier filter on a tie.
  const std::size_t sums[5] = {cost<RowFilter::None>(row, previous, length, bpp),
                               cost<RowFilter::Sub>(row, previous, length, bpp),
                               cost<RowFilter::Up>(row, previous, length, bpp),
                               cost<RowFilter::Average>(row, previous, length, bpp),
                               cost<RowFilter::Paeth>(row, previous, length, bpp)};
  switch (static_cast<RowFilter>(std::min_element(sums, sums + 5) - sums)) {
    case RowFilter::None: return apply<RowFilter::None>(row, previous, length, bpp, out);
    case RowFilter::Sub: return apply<RowFilter::Sub>(row, previous, length, bpp, out);
    case RowFilter::Up: return apply<RowFilter::Up>(row, previous, length, bpp, out);
    case RowFilter::Average: return apply<RowFilter::Average>(row, previous, length, bpp, out);
    case RowFilter::Paeth: return apply<RowFilter::Paeth>(row, previous, length, bpp, out);
  }
}

bool unfilterRow(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* previous, std::size_t length,
                 std::size_t bpp) {
  if (filter <= 4 && unfilterFast(static_cast<RowFilter>(filter), row, previous, length, bpp)) return true;
  const std::size_t lead = bpp < length ? bpp : length;  // the bytes with nothing to their left
  switch (static_cast<RowFilter>(filter)) {
    case RowFilter::None:
      return true;
    case RowFilter::Sub:
      for (std::size_t i = bpp; i < length; ++i) row[i] = static_cast<std::uint8_t>(row[i] + row[i - bpp]);
      return true;
    case RowFilter::Up:
      for (std::size_t i = 0; i < length; ++i) row[i] = static_cast<std::uint8_t>(row[i] + previous[i]);
      return true;
    case RowFilter::Average:
      for (std::size_t i = 0; i < lead; ++i) row[i] = static_cast<std::uint8_t>(row[i] + previous[i] / 2);
      for (std::size_t i = bpp; i < length; ++i)
        row[i] = static_cast<std::uint8_t>(row[i] + (row[i - bpp] + previous[i]) / 2);
      return true;
    case RowFilter::Paeth:
      for (std::size_t i = 0; i < lead; ++i) row[i] = static_cast<std::uint8_t>(row[i] + previous[i]);
      for (std::size_t i = bpp; i < length; ++i)
        row[i] = static_cast<std::uint8_t>(row[i] + paethPredictor(row[i - bpp], previous[i], previous[i - bpp]));
      return true;
  }
  return false;
}

bool unfilterPaethPair(std::uint8_t* first, std::uint8_t* second, const std::uint8_t* previous, std::size_t length,
                       std::size_t bpp) {
  const auto paeth = static_cast<std::uint8_t>(RowFilter::Paeth);
  return first[0] == paeth && second[0] == paeth && unfilterPaethPairFast(first + 1, second + 1, previous, length, bpp);
}

}  // namespace ondamere::cli
