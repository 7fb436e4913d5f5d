// SPDX-License-Identifier: MIT
#pragma once
// The slopes stage (rowSlopes) at every vector level of this build against the per-pixel shading
// (shadeFromSlopes pixel by pixel with the row state as shadePixel carries it), bit for bit: on rows
// of random heights and of extreme ones (NaN, infinities, the largest and smallest doubles,
// subnormals, negative zero) in every field and in the carried state, with scalars that push the
// tone and the displacement past their limits; each row's run split in two calls at an odd column
// so runs start unaligned and carry the state. Whole pictures are compared by output_identity's
// "pictures" line (renderByRows at each level against the per-pixel pass) and by Web.Page.
// Prints one line with a digest of the reference values (NaN counted as one value: WebAssembly does
// not fix a NaN's sign or payload) and how many rows a level gave other values (0). Included by
// math_identity.cpp.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "model/math/functions.h"
#include "model/row_heights.h"
#include "model/slope_shade.h"

namespace ondamere::model::slopes_check {

constexpr math::Level kVectorLevels[] = {math::Level::sse2, math::Level::avx2, math::Level::simd128};

inline std::uint64_t bitsOf(double x) {
  std::uint64_t b;
  std::memcpy(&b, &x, sizeof b);
  return b;
}

// Same value: the same bits, or both NaN.
inline bool same(double a, double b) { return bitsOf(a) == bitsOf(b) || (a != a && b != b); }

struct Digest {
  std::uint64_t value = 1469598103934665603ull;
  std::size_t differing = 0;
  void addBits(std::uint64_t bits) {
    for (int i = 0; i < 8; ++i) value = (value ^ ((bits >> (8 * i)) & 0xff)) * 1099511628211ull;
  }
  void add(double x) { addBits(x != x ? 0x7ff8000000000000ull : bitsOf(x)); }
  void add(int x) { addBits(static_cast<std::uint32_t>(x)); }
};

// The draws by hand, as output_identity's: the same in the browser and natively.
struct Draw {
  std::mt19937 rng;
  explicit Draw(unsigned seed) : rng(seed) {}
  std::uint32_t bits() { return static_cast<std::uint32_t>(rng()); }
  int in(int lo, int hi) { return lo + static_cast<int>(bits() % static_cast<std::uint32_t>(hi - lo + 1)); }
  double unit() { return bits() * 0x1p-32; }
  double signedUnit() { return 2 * unit() - 1; }
  double extreme() {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const double values[] = {std::numeric_limits<double>::quiet_NaN(),
                             -std::numeric_limits<double>::quiet_NaN(),
                             kInf,
                             -kInf,
                             std::numeric_limits<double>::max(),
                             -std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::min(),
                             std::numeric_limits<double>::denorm_min(),
                             -std::numeric_limits<double>::denorm_min(),
                             1e-310,
                             -0.0,
                             0.0,
                             1e300,
                             -1e300,
                             1e154,
                             0.02,
                             std::ldexp(1.0, 28),
                             -std::ldexp(1.0, 28)};
    return values[in(0, sizeof values / sizeof values[0] - 1)];
  }
  // A height field: ordinary values mostly, an extreme one in one case in `rare`, (rare 0: none).
  double height(int rare, double scale) {
    if (rare > 0 && in(0, rare - 1) == 0) return extreme();
    return signedUnit() * scale;
  }
};

struct State {
  std::vector<double> prevRowHeight, prevRowDiff;
  double prevColHeight = 0.0, prevColDiff = 0.0;
};

struct Row {
  std::vector<int> tone, fy, fx;
  std::vector<double> vis;
  explicit Row(int w) : tone(static_cast<std::size_t>(w)), fy(tone.size()), fx(tone.size()), vis(tone.size()) {}
  RowShades view() { return {tone.data(), fy.data(), fx.data(), vis.data()}; }
};

// The per-pixel shading's slopes (pixel_shading.cpp's order of the state's updates).
inline void referenceRow(const ShadingScalars& sc, State& s, int row, const std::vector<PixelHeight>& h, Row& out) {
  for (int col = 0; col < static_cast<int>(h.size()); ++col) {
    const PixelHeight& p = h[static_cast<std::size_t>(col)];
    const double dx = p.hH - s.prevColHeight;
    const double dy = p.hV - s.prevRowHeight[static_cast<std::size_t>(col)];
    out.view().set(col, shadeFromSlopes(sc, row, col, dx, s.prevColDiff, dy,
                                        s.prevRowDiff[static_cast<std::size_t>(col)], p));
    s.prevRowDiff[static_cast<std::size_t>(col)] = dy;
    s.prevColDiff = dx;
    s.prevRowHeight[static_cast<std::size_t>(col)] = p.hV;
    s.prevColHeight = p.hH;
  }
}

inline bool sameRow(const Row& a, const Row& b, const State& sa, const State& sb) {
  if (a.tone != b.tone || a.fy != b.fy || a.fx != b.fx) return false;
  for (std::size_t i = 0; i < a.vis.size(); ++i)
    if (!same(a.vis[i], b.vis[i]) || !same(sa.prevRowHeight[i], sb.prevRowHeight[i]) ||
        !same(sa.prevRowDiff[i], sb.prevRowDiff[i]))
      return false;
  return same(sa.prevColHeight, sb.prevColHeight) && same(sa.prevColDiff, sb.prevColDiff);
}

inline Digest rowsOfHeights() {
  Digest digest;
  Draw d(35);
  const int widths[] = {1, 2, 3, 4, 5, 8, 17, 64, 65, 66, 131, 200};
  for (int w : widths)
    for (int variant = 0; variant < 24; ++variant) {
      // Extremes: none, in one field in 4, in one in 40; ordinary heights small or large.
      const int rare = variant % 3 == 0 ? 0 : variant % 3 == 1 ? 4 : 40;
      const double scale = variant % 4 < 2 ? 0.5 : variant % 4 == 2 ? 40.0 : 1e-3;
      ShadingScalars sc;
      sc.refractionPx = variant % 6 == 5 ? d.extreme() : d.signedUnit() * (variant % 5 == 0 ? 1e6 : 40);
      sc.brightLevel = d.signedUnit();
      sc.brightKeep = d.signedUnit() * 2;
      sc.shadeContrast = d.unit() * 20;
      sc.lightX = d.signedUnit() * 3, sc.lightY = d.signedUnit() * 3;
      const double angle = d.unit() * 6.283185307179586;
      sc.lightCos = std::cos(angle), sc.lightSin = std::sin(angle);
      sc.lightLength = d.unit();
      sc.curvatureGain = variant % 8 == 7 ? d.extreme() : d.unit();
      State s;
      for (int c = 0; c < w; ++c) {
        s.prevRowHeight.push_back(d.height(rare, scale));
        s.prevRowDiff.push_back(d.height(rare, scale));
      }
      s.prevColHeight = d.height(rare, scale), s.prevColDiff = d.height(rare, scale);
      std::vector<State> atLevel(std::size(kVectorLevels), s);
      for (int row = 0; row < 3; ++row) {
        std::vector<PixelHeight> h(static_cast<std::size_t>(w));
        for (PixelHeight& p : h)
          p = {d.height(rare, scale), d.height(rare, scale), d.height(rare, 2.0), d.height(rare, 2.0),
               variant % 2 ? d.unit() : d.height(rare, 1.0)};
        const int split = d.in(0, w);  // a second call from there on (odd columns too)
        // Each run starts a row: the column state as the pass sets it.
        const double colHeight = d.height(rare, scale), colDiff = d.height(rare, scale);
        Row expected(w);
        s.prevColHeight = colHeight, s.prevColDiff = colDiff;
        referenceRow(sc, s, row + 1000 * variant, h, expected);
        for (int i = 0; i < w; ++i) {
          digest.add(expected.tone[static_cast<std::size_t>(i)]);
          digest.add(expected.fy[static_cast<std::size_t>(i)]);
          digest.add(expected.fx[static_cast<std::size_t>(i)]);
          digest.add(expected.vis[static_cast<std::size_t>(i)]);
        }
        for (std::size_t l = 0; l < std::size(kVectorLevels); ++l) {
          if (!math::forceBatchLevel(kVectorLevels[l])) continue;
          State& mine = atLevel[l];
          RowState rs;
          rs.prevRowHeight.reset(new double[static_cast<std::size_t>(w)]);
          rs.prevRowDiff.reset(new double[static_cast<std::size_t>(w)]);
          std::copy(mine.prevRowHeight.begin(), mine.prevRowHeight.end(), rs.prevRowHeight.get());
          std::copy(mine.prevRowDiff.begin(), mine.prevRowDiff.end(), rs.prevRowDiff.get());
          rs.prevColHeight = colHeight, rs.prevColDiff = colDiff;
          Row got(w);
          rowSlopes(sc, rs, row + 1000 * variant, h.data(), 0, split, got.view());
          rowSlopes(sc, rs, row + 1000 * variant, h.data(), split, w, got.view());
          std::copy(rs.prevRowHeight.get(), rs.prevRowHeight.get() + w, mine.prevRowHeight.begin());
          std::copy(rs.prevRowDiff.get(), rs.prevRowDiff.get() + w, mine.prevRowDiff.begin());
          mine.prevColHeight = rs.prevColHeight, mine.prevColDiff = rs.prevColDiff;
          const bool ok = sameRow(got, expected, mine, s);
          digest.differing += !ok;
          if (!ok) mine = s;  // count each row once, not its successors
        }
      }
    }
  return digest;
}

}  // namespace ondamere::model::slopes_check

// Prints the slopes stage's line (called by math_identity's main).
inline void printSlopesIdentity() {
  namespace math = ondamere::math;
  const math::Level start = math::batchLevel();
  const ondamere::model::slopes_check::Digest d = ondamere::model::slopes_check::rowsOfHeights();
  std::printf("rowSlopes %016llx differing %zu\n", static_cast<unsigned long long>(d.value), d.differing);
  math::forceBatchLevel(start);
}
