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

}  // namespace ondamere::cli
