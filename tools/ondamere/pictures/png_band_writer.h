// SPDX-License-Identifier: MIT
#pragma once
// A PNG written by several threads: the picture is cut into bands of rows, each band is filtered
// and deflated on its own thread into its part of the one zlib stream (primed with the 32 KiB of
// filtered data before it and ended on a full flush, only the last band finishing the stream),
// the parts' Adler-32 checksums are combined, and the stream is written as IDAT chunks. The file
// is an ordinary PNG, with the filters and zlib strategy the single-threaded writer uses at each
// level.
#include <cstdio>
#include <string>

#include <vector>

#include "pictures/image.h"
#include "pictures/png_chunks.h"

namespace ondamere::cli {

// How many bands a picture is worth with `threads` threads: 1 (the single-threaded writer) for a
// small picture, otherwise up to one per thread with at least 512 KiB of pixels each.
int bandsFor(const Image& image, int threads);

// Writes 8-bit RGB or RGBA at zlib `level` (0 to 9) in up to `bands` bands (at most one per row),
// each on its own thread, with `chunks` after the header. Throws CommandError
// (ExitCode::OutputImage) or std::bad_alloc.
void writePngInBands(std::FILE* file, const std::string& path, const Image& image, int level, int bands,
                     const std::vector<PngChunk>& chunks = {});

}  // namespace ondamere::cli
