#include "png_row_filter.h"

#include <algorithm>
#include <cstdlib>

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

}  // namespace ondamere::cli
