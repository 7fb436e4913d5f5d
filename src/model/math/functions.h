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

// The vector unit the batch forms use: chosen from the CPU (and the system's saving of its registers)
// at first use (WebAssembly's SIMD128 when the build targets it), or forced (tests and benchmarks; a
// level the CPU or the build lacks is refused and changes nothing). The numbers are kept: benchmarks
// and the page's identity check name levels by them.
enum class Level { scalar, sse2, avx2, simd128, avx512 };
Level batchLevel();
bool forceBatchLevel(Level level);
// Whether this build has the level and this CPU can run it: scalar always; x86 builds SSE2, AVX2
// where the CPU has it, AVX-512 (F, DQ, BW, VL and CD, with the system saving its registers) where
// it has that; SIMD128 in a page built for it.
bool levelSupported(Level level);

// Every level, for the tests and benchmarks that go through them all (skipping the unsupported).
// Data only: this header is read by the files built for AVX2 and AVX-512, and an inline function
// here could be kept in their form for the whole program.
inline constexpr Level kLevels[] = {Level::scalar, Level::sse2, Level::avx2, Level::avx512, Level::simd128};
const char* levelName(Level level);

}  // namespace ondamere::math
