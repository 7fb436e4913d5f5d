// SPDX-License-Identifier: MIT
#pragma once
// The model's mathematical functions: plain IEEE double operations in a fixed order, so that every
// platform and CPU gives the same bits. Each is under one unit in the last place.
//
// The batch forms take arrays and use the widest vector unit the CPU offers; every lane gives the
// bits of the scalar function.
#include <cstddef>

namespace ondamere::math {

double sin(double x);
double cos(double x);
double atan2(double y, double x);
// x raised to y, for x >= 0 and any y (a negative x gives NaN unless y is a whole number).
double pow(double x, double y);
// pow(x, 0.5): the square root, except that pow(-0, 0.5) is +0 and pow(-inf, 0.5) is +inf.
double powHalf(double x);

void sinBatch(const double* x, double* out, std::size_t n);
void cosBatch(const double* x, double* out, std::size_t n);
void atan2Batch(const double* y, const double* x, double* out, std::size_t n);
void powHalfBatch(const double* x, double* out, std::size_t n);

// The vector unit the batch forms use: chosen from the CPU at first use (WebAssembly's SIMD128 when
// the build targets it), or forced (tests and benchmarks; a level the CPU or the build lacks is
// refused and changes nothing).
enum class Level { scalar, sse2, avx2, simd128 };
Level batchLevel();
bool forceBatchLevel(Level level);
bool levelSupported(Level level);

}  // namespace ondamere::math
