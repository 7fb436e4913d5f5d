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
