// SPDX-License-Identifier: MIT
// The state restored from positions equals, bit for bit, what shading every earlier row leaves.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "model/math/functions.h"
#include "model_driver.h"

namespace ondamere::model {
namespace {

struct Positions {
  std::vector<std::int32_t> last, prev;
  ShadedBefore before;
};

Positions shadedBefore(const std::vector<std::uint8_t>& mask, int w, int r0) {
  Positions p{std::vector<std::int32_t>(w, -1), std::vector<std::int32_t>(w, -1), {}};
  std::int32_t pr = -1, pc = -1, qr = -1, qc = -1;
  for (int r = 0; r < r0; ++r)
    for (int c = 0; c < w; ++c)
      if (mask[r * w + c]) {
        p.prev[c] = p.last[c];
        p.last[c] = r;
        qr = pr, qc = pc, pr = r, pc = c;
      }
  p.before = {p.last.data(), p.prev.data(), pr, pc, qr, qc};
  return p;
}

bool sameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(RestoreRowState, EqualsTheSequentialSweep) {
  const int w = 11, h = 40;
  const testing::TestImage src = testing::syntheticImage(w, h, 3);
  struct MaskCase { const char* name; int (*value)(int r, int c); } masks[] = {
      {"full", [](int, int) { return 255; }},
      {"holes", [](int r, int c) { return (r * 5 + c * 3) % 7 == 0 ? 0 : 200; }},
      {"first column off", [](int r, int c) { return c == 0 && r % 4 ? 0 : 255; }},
      {"top rows off", [](int r, int c) { return r < 20 && c > 2 ? 0 : (c == 5 && r != 9 && r < 20 ? 0 : 255); }},
      {"single pixel", [](int r, int c) { return r == 3 && c == 6 ? 255 : 0; }},
  };
  for (const MaskCase& mc : masks) {
    std::vector<std::uint8_t> mask(w * h);
    for (int r = 0; r < h; ++r)
      for (int c = 0; c < w; ++c) mask[r * w + c] = static_cast<std::uint8_t>(mc.value(r, c));
    auto m = std::make_unique<RippleModel>();
    testing::TestImage dst = src;
    PassFrame f = testing::frameFor(testing::rippleSetting(), src, dst, mask.data(), w);
    ASSERT_EQ(prepareModel(*m, f), 0);
    for (f.row = 0, f.v = 0.0; f.row < h; ++f.row, f.v = f.v + f.stepV) beginRow(*m, f);
    std::vector<double> vRow(h), uCol(w);
    for (int r = 0, v = 0; r < h; ++r) vRow[r] = r == 0 ? 0.0 : vRow[r - 1] + f.stepV, (void)v;
    for (int c = 0; c < w; ++c) uCol[c] = c == 0 ? 0.0 : uCol[c - 1] + f.stepU;

    RowState restored;
    ASSERT_TRUE(restored.allocate(w));
    for (f.row = 0, f.v = 0.0; f.row < h; ++f.row, f.v = f.v + f.stepV) {
      if (f.row > 0) {
        const Positions pos = shadedBefore(mask, w, f.row);
        restoreRowState(m->setup, f, f.row, vRow.data(), uCol.data(), pos.before, restored);
        SCOPED_TRACE(std::string(mc.name) + ", row " + std::to_string(f.row));
        for (int c = 0; c < w; ++c) {
          ASSERT_TRUE(sameBits(restored.prevRowHeight[c], m->rows.prevRowHeight[c])) << "column " << c;
          ASSERT_TRUE(sameBits(restored.prevRowDiff[c], m->rows.prevRowDiff[c])) << "column " << c;
        }
        ASSERT_TRUE(sameBits(restored.prevColHeight, m->rows.prevColHeight));
        ASSERT_TRUE(sameBits(restored.prevColDiff, m->rows.prevColDiff));
      }
      for (f.col = 0, f.u = 0.0; f.col < w; ++f.col, f.u = f.u + f.stepU) shadePixel(*m, f);
    }
    releaseRowCaches(*m);
  }
}

// Without a mask, the state from two batched rows, at every vector unit and width.
TEST(RestoreRowState, FullPictureFromTwoBatchedRows) {
  const math::Level start = math::batchLevel();
  for (int w : {1, 2, 13}) {
    const int h = 9;
    const testing::TestImage src = testing::syntheticImage(w, h, 4);
    testing::TestImage dst = src;
    auto m = std::make_unique<RippleModel>();
    PassFrame f = testing::frameFor(testing::rippleSetting(), src, dst);
    ASSERT_EQ(prepareModel(*m, f), 0);
    std::vector<double> vRow(h), uCol(w);
    for (int r = 0; r < h; ++r) vRow[r] = r == 0 ? 0.0 : vRow[r - 1] + f.stepV;
    for (int c = 0; c < w; ++c) uCol[c] = c == 0 ? 0.0 : uCol[c - 1] + f.stepU;
    RowState restored;
    ASSERT_TRUE(restored.allocate(w));
    for (f.row = 0, f.v = 0.0; f.row < h; ++f.row, f.v = f.v + f.stepV) {
      for (math::Level level : math::kLevels) {
        if (f.row == 0 || !math::forceBatchLevel(level)) continue;
        restoreFullRowState(m->setup, f, f.row, vRow.data(), uCol.data(), restored);
        SCOPED_TRACE("width " + std::to_string(w) + ", row " + std::to_string(f.row) + ", level " +
                     math::levelName(level));
        for (int c = 0; c < w; ++c) {
          ASSERT_TRUE(sameBits(restored.prevRowHeight[c], m->rows.prevRowHeight[c])) << "column " << c;
          ASSERT_TRUE(sameBits(restored.prevRowDiff[c], m->rows.prevRowDiff[c])) << "column " << c;
        }
        ASSERT_TRUE(sameBits(restored.prevColHeight, m->rows.prevColHeight));
        ASSERT_TRUE(sameBits(restored.prevColDiff, m->rows.prevColDiff));
      }
      for (f.col = 0, f.u = 0.0; f.col < w; ++f.col, f.u = f.u + f.stepU) shadePixel(*m, f);
    }
    releaseRowCaches(*m);
  }
  math::forceBatchLevel(start);
}

}  // namespace
}  // namespace ondamere::model
