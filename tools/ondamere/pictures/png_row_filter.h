// SPDX-License-Identifier: MIT
#pragma once
// PNG's five row filters, both ways, on rows of whole bytes. `previous` is the row above as stored
// (unfiltered), or zeros for the first row; `bpp` is the bytes per pixel (at least 1).
#include <cstddef>
#include <cstdint>

namespace ondamere::cli {

enum class RowFilter : std::uint8_t { None = 0, Sub = 1, Up = 2, Average = 3, Paeth = 4 };

// Which filter the writer applies to each row.
enum class FilterChoice {
  Paeth,     // every row Paeth
  Adaptive,  // per row the filter whose output has the smallest sum of magnitudes
};

// Writes the filter type byte and the `length` filtered bytes of `row` to `out` (length + 1 bytes).
void filterRow(FilterChoice choice, const std::uint8_t* row, const std::uint8_t* previous, std::size_t length,
               std::size_t bpp, std::uint8_t* out);

// Reverses `filter` in place on `row` (length bytes after the type byte). False for a type byte
// above 4.
bool unfilterRow(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* previous, std::size_t length,
                 std::size_t bpp);

// Reverses two Paeth rows one beneath the other, each a type byte and `length` bytes; false,
// leaving them untouched, unless both are Paeth and a fast path takes their pixel size.
bool unfilterPaethPair(std::uint8_t* first, std::uint8_t* second, const std::uint8_t* previous, std::size_t length,
                       std::size_t bpp);

// Reverses `count` stored rows in place, each a type byte and `length` bytes, the first beneath
// `above`. Calls done(y, bytes) for each row in order once it and the row beneath it are reversed,
// so that done may overwrite what lies before the rows it has been given. False for a bad type byte.
template <typename Done>
bool unfilterRows(std::uint8_t* rows, std::size_t count, std::size_t length, std::size_t bpp,
                  const std::uint8_t* above, Done&& done) {
  const std::size_t stride = length + 1;
  for (std::size_t y = 0; y < count;) {
    std::uint8_t* row = rows + y * stride;
    const bool pair = y + 1 < count && unfilterPaethPair(row, row + stride, above, length, bpp);
    if (!pair && !unfilterRow(row[0], row + 1, above, length, bpp)) return false;
    if (y > 0) done(y - 1, row + 1 - stride);
    if (pair) done(y, row + 1);
    y += pair ? 2 : 1;
    above = rows + (y - 1) * stride + 1;
  }
  if (count > 0) done(count - 1, rows + (count - 1) * stride + 1);
  return true;
}

}  // namespace ondamere::cli
