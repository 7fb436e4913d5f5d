#pragma once
// The elevations of a run of pixels of one row at once: the per-row terms once, each step of the
// wave formulas over arrays (the functions in their batch forms), in the operation order of
// combinedHeight, so every element has the bits pixelHeight gives for its pixel.
#include <cstdint>

#include "model/pixel_shading.h"

namespace ondamere::model {

// out[i] for the pixel at (v, u[i]), i < n.
void rowHeights(const WaveField& field, double v, const double* u, std::int32_t n, PixelHeight* out);

}  // namespace ondamere::model
