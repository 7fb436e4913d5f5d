// SPDX-License-Identifier: MIT
// The row-batched elevations against combinedHeight pixel by pixel, bit for bit, over random
// settings across every parameter's storage range, on rows inside and above the picture, for
// every vector unit the batch forms can use.
#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <cstdint>
#include <random>
#include <vector>

#include "model/math/functions.h"
#include "model/model_driver.h"
#include "model/row_heights.h"

namespace ondamere::model {
namespace {

std::uint64_t bits(double x) { return std::bit_cast<std::uint64_t>(x); }

TEST(RowHeights, EveryElementIsTheSinglePixelEvaluation) {
  std::mt19937 rng(21);
  const math::Level start = math::batchLevel();
  for (int setting = 0; setting < 60; ++setting) {
    ParameterSet p{};
    for (int i = 0; i < kParamCount; ++i)
      p[i] = std::uniform_int_distribution<std::int32_t>(0, maxStoredValue(i))(rng);
    if (setting % 3 == 0) p[wave1Shape] = p[wave2Shape] = setting % 4;  // the shapes the dialog offers
    PassFrame f;
    f.params = p;
    f.width = 261;
    f.height = 173;
    PassSetup setup;
    preparePass(setup, f);
    std::vector<double> u;
    for (double x = -2 * f.stepU; u.size() < 263; x = x + f.stepU) u.push_back(x);
    for (const double v : {-2 * f.stepV, -f.stepV, 0.0, 0.25, 0.5 + f.stepV, 172 * f.stepV}) {
      std::vector<PixelHeight> expected(u.size());
      for (std::size_t i = 0; i < u.size(); ++i) {
        const HeightSample h = combinedHeight(setup.waves, v, u[i]);
        expected[i] = {h.height * h.scaleH, h.height * h.scaleV, h.scaleH, h.scaleV,
                       (h.s2.envelope + h.s1.envelope) * 0.5};
      }
      for (math::Level level : math::kLevels) {
        if (!math::forceBatchLevel(level)) continue;
        std::vector<PixelHeight> out(u.size());
        rowHeights(setup.waves, v, u.data(), static_cast<std::int32_t>(u.size()), out.data());
        for (std::size_t i = 0; i < u.size(); ++i) {
          const PixelHeight& a = expected[i];
          const PixelHeight& b = out[i];
          ASSERT_TRUE(bits(a.hH) == bits(b.hH) && bits(a.hV) == bits(b.hV) && bits(a.scaleH) == bits(b.scaleH) &&
                      bits(a.scaleV) == bits(b.scaleV) && bits(a.envelope) == bits(b.envelope))
              << "setting " << setting << " level " << math::levelName(level) << " v " << v << " column " << i;
        }
      }
    }
  }
  math::forceBatchLevel(start);
}

// Whole pictures: shadeRow in pieces (elevations and slopes in batches) against the per-pixel
// shading, over random settings, three and four channels, at every vector unit.
TEST(RowHeights, RowShadingIsThePixelShadingForRandomSettings) {
  std::mt19937 rng(5);
  auto model = std::make_unique<RippleModel>();
  const math::Level start = math::batchLevel();
  for (int setting = 0; setting < 24; ++setting) {
    ParameterSet p{};
    for (int i = 0; i < kParamCount; ++i) p[i] = std::uniform_int_distribution<std::int32_t>(0, maxStoredValue(i))(rng);
    p[wave1Shape] = setting % 4;
    p[wave2Shape] = (setting / 4) % 4;
    const testing::TestImage src = testing::syntheticImage(67, 41, setting % 2 ? 4 : 3);
    testing::TestImage expected = src;
    PassFrame f = testing::frameFor(p, src, expected);
    ASSERT_TRUE(testing::renderDirect(*model, f));
    for (math::Level level : math::kLevels) {
      if (!math::forceBatchLevel(level)) continue;
      for (int piece : {1, 9, 67})
        ASSERT_EQ(testing::renderByRows(*model, p, src, nullptr, piece).pixels, expected.pixels)
            << "setting " << setting << " level " << math::levelName(level) << " piece " << piece;
    }
  }
  math::forceBatchLevel(start);
}

}  // namespace
}  // namespace ondamere::model
