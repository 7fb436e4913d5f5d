// SPDX-License-Identifier: MIT
// Every field at 0 and at the largest value its storage width holds: no crash, no undefined
// behaviour (the sanitizer build checks conversions), the same bytes on a second run.
#include <gtest/gtest.h>

#include <memory>

#include "model_driver.h"

namespace ondamere::model {
namespace {

void renderTwiceAlike(RippleModel& model, const ParameterSet& p, const testing::TestImage& src,
                      const std::vector<std::uint8_t>& mask) {
  testing::TestImage a = src, b = src;
  PassFrame fa = testing::frameFor(p, src, a, mask.data(), src.width);
  PassFrame fb = testing::frameFor(p, src, b, mask.data(), src.width);
  ASSERT_TRUE(testing::renderDirect(model, fa));
  ASSERT_TRUE(testing::renderDirect(model, fb));
  ASSERT_EQ(a.pixels, b.pixels);
}

TEST(ModelExtremes, EveryFieldAtBothEnds) {
  auto model = std::make_unique<RippleModel>();
  // 18 rows: at full tilt the row above the image lies on the horizon.
  const testing::TestImage src = testing::syntheticImage(18, 18, 4);
  std::vector<std::uint8_t> mask(18 * 18, 255);
  for (std::size_t i = 0; i < mask.size(); i += 5) mask[i] = static_cast<std::uint8_t>(i % 3 ? 0 : 99);

  ParameterSet zeros{}, maxima{};
  for (int i = 0; i < kParamCount; ++i) maxima[i] = maxStoredValue(i);
  renderTwiceAlike(*model, zeros, src, mask);
  renderTwiceAlike(*model, maxima, src, mask);
  for (int i = 0; i < kParamCount; ++i)
    for (std::int32_t value : {0, maxStoredValue(i)})
      for (std::int32_t edges : {0, 2}) {
        ParameterSet p = testing::rippleSetting();
        p[showEdges] = edges;
        p[i] = value;
        SCOPED_TRACE(std::string(kParams[i].name) + " = " + std::to_string(value));
        renderTwiceAlike(*model, p, src, mask);
      }
}

TEST(ModelExtremes, TiltsPastTheHorizonAreLimited) {
  auto model = std::make_unique<RippleModel>();
  const testing::TestImage src = testing::syntheticImage(36, 36, 3);
  const std::vector<std::uint8_t> mask(36 * 36, 255);
  ParameterSet p = testing::rippleSetting();
  p[viewAngle] = 111;
  testing::TestImage at111 = src;
  PassFrame f = testing::frameFor(p, src, at111, mask.data(), 36);
  ASSERT_TRUE(testing::renderDirect(*model, f));
  for (std::int32_t angle : {112, 127}) {
    p[viewAngle] = angle;
    testing::TestImage out = src;
    PassFrame g = testing::frameFor(p, src, out, mask.data(), 36);
    ASSERT_TRUE(testing::renderDirect(*model, g));
    EXPECT_EQ(out.pixels, at111.pixels) << angle;
  }
}

}  // namespace
}  // namespace ondamere::model
