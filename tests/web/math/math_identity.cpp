// SPDX-License-Identifier: MIT
// The batch functions against the scalar ones at every level this build has, over special
// operands and pseudo-random ones across the ranges the model uses and beyond; prints one line per
// function with a digest of the scalar results, which the native build and the page's must share,
// and the number of elements a batch level gave other bits for (0). A NaN counts as one pattern.
// Then the output stage's lines (output_identity.cpp) and the slopes stage's (slopes_identity.h).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "model/math/functions.h"
#include "slopes_identity.h"

namespace {

using ondamere::math::Level;
namespace math = ondamere::math;

std::uint64_t bitsOf(double x) { return std::isnan(x) ? 0x7ff8000000000000ull : __builtin_bit_cast(std::uint64_t, x); }

std::vector<double> operands(std::uint64_t seed, std::size_t n) {
  const double specials[] = {0.0, -0.0, INFINITY, -INFINITY, NAN, 1e7, -1e300, 0x1p-1074, 0x1p-600, 0x1p600,
                             1.5707963267948966, 3.141592653589793, -0.5, 1.0, 105414350.0, 1e22};
  std::vector<double> v;
  std::uint64_t s = seed;
  auto next = [&s] { return s = s * 6364136223846793005ull + 1442695040888963407ull; };
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint64_t r = next();
    if (i % 11 == 0)
      v.push_back(specials[(r >> 33) % (sizeof specials / sizeof *specials)]);
    else if (i % 3 == 0)
      v.push_back(__builtin_bit_cast(double, next()));  // any pattern at all
    else
      v.push_back((static_cast<double>(r >> 11) * 0x1p-53 - 0.5) * (i % 2 ? 20.0 : 4e5));
  }
  return v;
}

struct Line {
  std::uint64_t digest = 1469598103934665603ull;
  std::size_t differing = 0;
  void add(std::uint64_t bits) {
    for (int i = 0; i < 8; ++i) digest = (digest ^ ((bits >> (8 * i)) & 0xff)) * 1099511628211ull;
  }
};

}  // namespace

void printOutputIdentity();  // output_identity.cpp

int main() {
  const std::size_t n = 200003;  // odd: every vector width leaves a remainder
  const std::vector<double> a = operands(1, n), b = operands(2, n);
  std::vector<double> out(n);
  const char* names[] = {"sin", "cos", "atan2", "powHalf"};
  Line lines[4];
  for (std::size_t i = 0; i < n; ++i) {
    lines[0].add(bitsOf(math::sin(a[i])));
    lines[1].add(bitsOf(math::cos(a[i])));
    lines[2].add(bitsOf(math::atan2(a[i], b[i])));
    lines[3].add(bitsOf(math::powHalf(a[i])));
  }
  const Level start = math::batchLevel();
  for (Level level : math::kLevels) {
    if (!math::forceBatchLevel(level)) continue;
    for (int f = 0; f < 4; ++f) {
      if (f == 0) math::sinBatch(a.data(), out.data(), n);
      if (f == 1) math::cosBatch(a.data(), out.data(), n);
      if (f == 2) math::atan2Batch(a.data(), b.data(), out.data(), n);
      if (f == 3) math::powHalfBatch(a.data(), out.data(), n);
      for (std::size_t i = 0; i < n; ++i) {
        const double want = f == 0   ? math::sin(a[i])
                            : f == 1 ? math::cos(a[i])
                            : f == 2 ? math::atan2(a[i], b[i])
                                     : math::powHalf(a[i]);
        lines[f].differing += bitsOf(out[i]) != bitsOf(want);
      }
    }
  }
  math::forceBatchLevel(start);
  printOutputIdentity();
  printSlopesIdentity();
  for (int f = 0; f < 4; ++f)
    std::printf("%s %016llx differing %zu\n", names[f], static_cast<unsigned long long>(lines[f].digest),
                lines[f].differing);
  std::printf("levels");
  for (Level level : math::kLevels)
    if (math::levelSupported(level)) std::printf(" %d", static_cast<int>(level));
  std::printf("\n");
  return 0;
}
