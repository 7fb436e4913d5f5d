// SPDX-License-Identifier: MIT
// The model's mathematical functions on the operands whose results the C standard fixes (zeros,
// infinities, NaN, exact cases), and the batch forms on lanes the vector arithmetic hands back.
// Accuracy over the model's ranges is measured against MPFR by math_accuracy.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "model/math/functions.h"

namespace ondamere::math {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Same value, sign of zero included, any NaN for NaN.
void expectSame(double expected, double actual, const char* what, double a, double b = 0) {
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(actual)) << what << "(" << a << ", " << b << ")";
  } else {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(expected), std::bit_cast<std::uint64_t>(actual))
        << what << "(" << a << ", " << b << "): " << expected << " against " << actual;
  }
}

TEST(MathFunctions, SpecialOperandsGiveTheStandardResults) {
  for (double x : {0.0, -0.0, kInf, -kInf, kNaN, 0x1p-1074, -0x1p-30}) {
    expectSame(std::sin(x), sin(x), "sin", x);
    expectSame(std::cos(x), cos(x), "cos", x);
  }
  const double ys[] = {0.0, -0.0, 1.0, -1.0, kInf, -kInf, kNaN, 0x1p-1074, 1e300};
  for (double y : ys)
    for (double x : ys) expectSame(std::atan2(y, x), atan2(y, x), "atan2", y, x);
  for (double x : {0.0, -0.0, kInf, -kInf, kNaN, 4.0, 2.25, -1.0, 0x1p-1074})
    expectSame(std::pow(x, 0.5), powHalf(x), "powHalf", x);
  const double bases[] = {0.0, -0.0, 1.0, -1.0, 0.5, -2.0, kInf, -kInf, kNaN};
  const double exps[] = {0.0, -0.0, 1.0, 2.0, 3.0, -3.0, 0.5, -0.5, kInf, -kInf, kNaN};
  for (double x : bases)
    for (double y : exps) expectSame(std::pow(x, y), pow(x, y), "pow", x, y);
}

TEST(MathFunctions, ExactCases) {
  expectSame(0.25, pow(0.5, 2.0), "pow", 0.5, 2.0);
  expectSame(8.0, pow(4.0, 1.5), "pow", 4.0, 1.5);
  expectSame(0x1p-1000, pow(0x1p-500, 2.0), "pow", 0x1p-500, 2.0);
  expectSame(3.0, powHalf(9.0), "powHalf", 9.0);
  expectSame(0.0, atan2(0.0, 5.0), "atan2", 0.0, 5.0);
}

// Operands exactly at the thresholds where the vector kernels choose a branch or hand a lane back,
// their neighbours, and operands every kernel hands back, each at every lane position of the
// widest vector (the others ordinary): a comparison off by equality, or a lane left out, shows.
TEST(MathFunctions, BatchesAtTheKernelsThresholds) {
  const double angles[] = {0x1.921fb54442d18p+20, 0x1.921fb54442d17p+20, -0x1.921fb54442d18p+20, 0x1p-27,
                           0x1.fffffffffffffp-28,  0x1.0000000000001p-27, -0x1p-27, 0.7853981633974483,
                           2.356194490192345,      -3.9269908169872414,   1.5707963267948966, 1048576.0,
                           1e7,                    -1e22,                 1e300,               kInf,
                           kNaN};
  const double pairs[][2] = {{7, 16},   {16, 7},   {-7, 16},     {7, -16},     {11, 16},      {16, -11},
                             {-11, -16}, {1, 1},   {-1, 1},      {1, -1},      {0x1p-500, 1}, {1, 0x1p-500},
                             {0x1p500, 1}, {0x1p500, 0x1p500}, {0x1p-500, 0x1p-500}, {0x1.0000000000001p-500, 3},
                             {7 * 0x1p-500, 16 * 0x1p-500}, {11 * 0x1p400, 16 * 0x1p400}, {0x1p-600, 1},
                             {-3, 0x1p600},  {0.0, -2},  {-0.0, 5},  {kInf, 1},  {2, kNaN}};
  const double roots[] = {-kInf, -0.0, 0.0, kInf, 0x1p-1074, 0x1p-1022, 0x1.fffffffffffffp+1023};
  constexpr std::size_t n = 19;  // two vectors of eight and a remainder
  const Level start = batchLevel();
  for (Level level : kLevels) {
    if (!forceBatchLevel(level)) continue;
    for (std::size_t at = 0; at < n; ++at) {
      std::vector<double> a(n), b(n), out(n);
      for (std::size_t i = 0; i < n; ++i) a[i] = 0.3 * static_cast<double>(i) - 2.1, b[i] = 1.7 - 0.2 * static_cast<double>(i);
      for (double x : angles) {
        a[at] = x;
        sinBatch(a.data(), out.data(), n);
        expectSame(sin(x), out[at], "sinBatch", x);
        cosBatch(a.data(), out.data(), n);
        expectSame(cos(x), out[at], "cosBatch", x);
      }
      for (const auto& p : pairs) {
        a[at] = p[0], b[at] = p[1];
        atan2Batch(a.data(), b.data(), out.data(), n);
        expectSame(atan2(p[0], p[1]), out[at], "atan2Batch", p[0], p[1]);
      }
      for (double x : roots) {
        a[at] = x;
        powHalfBatch(a.data(), out.data(), n);
        expectSame(powHalf(x), out[at], "powHalfBatch", x);
      }
    }
  }
  forceBatchLevel(start);
}

// The dispatch starts at the widest level the CPU can run, and says so for each: a detection that
// failed would leave the wider levels untested everywhere.
TEST(MathFunctions, TheDispatchStartsAtTheWidestLevelTheCpuRuns) {
  Level widest = Level::scalar;
  for (Level level : kLevels)
    if (levelSupported(level)) widest = level;
  EXPECT_EQ(batchLevel(), widest) << levelName(batchLevel()) << " against " << levelName(widest);
#ifdef ONDAMERE_X86_BATCHES
  __builtin_cpu_init();
  EXPECT_TRUE(levelSupported(Level::sse2));
  EXPECT_EQ(levelSupported(Level::avx2), __builtin_cpu_supports("avx2") != 0);
  const bool avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
                      __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl") &&
                      __builtin_cpu_supports("avx512cd");
  // The system's register saving is the dispatch's other condition; where the CPU has AVX-512 and
  // the dispatch refuses it, that is what it says.
  if (avx512 && !levelSupported(Level::avx512)) GTEST_SKIP() << "the system does not save the AVX-512 registers";
  EXPECT_EQ(levelSupported(Level::avx512), avx512);
  EXPECT_FALSE(levelSupported(Level::simd128));
#endif
}

// Every vector holds a lane the vector arithmetic cannot take at some position, and the array
// lengths leave a remainder: each element must still be the scalar function's.
TEST(MathFunctions, BatchesHandBackSpecialLanes) {
  const double specials[] = {1e7, -1e300, kInf, kNaN, 0.0, -0.0, 0x1p-600, 0x1p600};
  std::vector<double> a, b;
  for (int i = 0; i < 67; ++i) {
    a.push_back(i % 5 == 0 ? specials[(i / 5) % 8] : 0.37 * i - 9.1);
    b.push_back(i % 7 == 0 ? specials[(i / 7) % 8] : 1.3 - 0.11 * i);
  }
  std::vector<double> out(a.size());
  const Level start = batchLevel();
  for (Level level : kLevels) {
    if (!forceBatchLevel(level)) continue;
    sinBatch(a.data(), out.data(), a.size());
    for (std::size_t i = 0; i < a.size(); ++i) expectSame(sin(a[i]), out[i], "sinBatch", a[i]);
    cosBatch(a.data(), out.data(), a.size());
    for (std::size_t i = 0; i < a.size(); ++i) expectSame(cos(a[i]), out[i], "cosBatch", a[i]);
    atan2Batch(a.data(), b.data(), out.data(), a.size());
    for (std::size_t i = 0; i < a.size(); ++i) expectSame(atan2(a[i], b[i]), out[i], "atan2Batch", a[i], b[i]);
    powHalfBatch(b.data(), out.data(), b.size());
    for (std::size_t i = 0; i < b.size(); ++i) expectSame(powHalf(b[i]), out[i], "powHalfBatch", b[i]);
  }
  forceBatchLevel(start);
}

}  // namespace
}  // namespace ondamere::math
