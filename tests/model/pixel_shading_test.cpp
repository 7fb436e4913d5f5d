// SPDX-License-Identifier: MIT
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "model_driver.h"

namespace ondamere::model {
namespace {

using testing::frameFor;
using testing::renderDirect;
using testing::rippleSetting;
using testing::syntheticImage;
using testing::TestImage;

// Renders src with the setting into a fresh image (filled with a sentinel) and returns it.
TestImage render(RippleModel& model, const ParameterSet& p, const TestImage& src,
                 const std::vector<std::uint8_t>* mask = nullptr, int maskRowBytes = 0) {
  TestImage dst = src;
  std::fill(dst.pixels.begin(), dst.pixels.end(), 0xA5);
  PassFrame f = frameFor(p, src, dst, mask ? mask->data() : nullptr, maskRowBytes);
  EXPECT_TRUE(renderDirect(model, f));
  return dst;
}

ParameterSet flatSetting() {
  ParameterSet p = rippleSetting();
  p[wave1Intensity] = 0;
  p[wave2Intensity] = 0;
  return p;
}

TEST(PixelShading, FlatSurfaceIsTheToneTableOfEachPixel) {
  auto model = std::make_unique<RippleModel>();
  for (int channels : {3, 4}) {
    const TestImage src = syntheticImage(13, 9, channels);
    const ParameterSet p = flatSetting();
    const TestImage dst = render(*model, p, src);
    // Light alone sets the tone on a flat surface.
    const ShadingScalars& s = model->setup.scalars;
    const double q = (s.lightY * s.lightY + s.lightX * s.lightX) * (1 - s.lightLength) +
                     s.lightLength * (s.lightSin * s.lightY + s.lightCos * s.lightX) *
                         (s.lightSin * s.lightY + s.lightCos * s.lightX);
    const int tone = static_cast<int>((s.brightLevel - softRamp(q)) * 255);
    ASSERT_GT(tone, 0);
    // The clamped taps of the last row and column take the neighbour's value; compare inside.
    for (int r = 0; r < src.height - 1; ++r)
      for (int c = 0; c < src.width - 1; ++c)
        for (int ch = 0; ch < 3; ++ch)
          ASSERT_EQ(dst.at(r, c)[ch], model->tones.lookup(src.at(r, c)[ch], tone)) << r << "," << c;
    if (channels == 4) {
      for (int r = 0; r < src.height - 1; ++r)
        for (int c = 0; c < src.width - 1; ++c) ASSERT_EQ(dst.at(r, c)[3], src.at(r, c)[3]);
    }
  }
}

TEST(PixelShading, MaskBlendsWithTheSource) {
  auto model = std::make_unique<RippleModel>();
  const TestImage src = syntheticImage(20, 16, 4);
  const ParameterSet p = rippleSetting();
  const TestImage full = render(*model, p, src);

  struct Case { std::uint8_t m; } cases[] = {{0}, {255}, {128}, {40}};
  for (const Case& c : cases) {
    std::vector<std::uint8_t> mask(20 * 16, c.m);
    const TestImage out = render(*model, p, src, &mask, 20);
    for (int r = 0; r < 16; ++r)
      for (int col = 0; col < 20; ++col)
        for (int ch = 0; ch < 3; ++ch) {
          const int effect = full.at(r, col)[ch], own = src.at(r, col)[ch];
          ASSERT_EQ(out.at(r, col)[ch], (effect * c.m + own * (255 - c.m)) / 255) << int(c.m);
        }
  }
}

TEST(PixelShading, MaskedPixelsKeepTheirSourceAndDefinedNeighbours) {
  auto model = std::make_unique<RippleModel>();
  const TestImage src = syntheticImage(24, 20, 3);
  const ParameterSet p = rippleSetting();
  // Holes in the first row and a masked first column exercise every carried value.
  std::vector<std::uint8_t> mask(24 * 20, 255);
  for (int c = 0; c < 24; c += 3) mask[c] = 0;
  for (int r = 0; r < 20; ++r) mask[r * 24] = 0;
  const TestImage a = render(*model, p, src, &mask, 24);
  const TestImage b = render(*model, p, src, &mask, 24);
  EXPECT_EQ(a.pixels, b.pixels) << "caches read before they are set would differ between runs";
  for (int r = 0; r < 20; ++r)
    for (int c = 0; c < 24; ++c)
      if (mask[r * 24 + c] == 0) {
        for (int ch = 0; ch < 3; ++ch) ASSERT_EQ(a.at(r, c)[ch], src.at(r, c)[ch]);
      }
}

TEST(PixelShading, NeverWritesBeyondThePixels) {
  auto model = std::make_unique<RippleModel>();
  // Row padding and a three-channel layout: the padding bytes keep their sentinel.
  const TestImage src = syntheticImage(17, 11, 3, /*padding=*/5);
  const TestImage dst = render(*model, rippleSetting(), src);
  for (int r = 0; r < 11; ++r)
    for (int i = 17 * 3; i < dst.rowBytes; ++i) ASSERT_EQ(dst.pixels[r * dst.rowBytes + i], 0xA5);
}

TEST(PixelShading, ThinImagesWithAndWithoutClamping) {
  auto model = std::make_unique<RippleModel>();
  struct Case { int w, h, showEdges; } cases[] = {{1, 9, 0}, {9, 1, 0}, {1, 1, 0}, {1, 9, 2}, {9, 1, 2}};
  for (const Case& c : cases) {
    const TestImage src = syntheticImage(c.w, c.h, 4);
    ParameterSet p = rippleSetting();
    p[showEdges] = c.showEdges;
    p[backgroundColor] = 0x3000000;  // transparent outside: uncovered taps lower the alpha
    const TestImage dst = render(*model, p, src);
    bool sawUncovered = false;
    for (int r = 0; r < c.h; ++r)
      for (int col = 0; col < c.w; ++col) sawUncovered |= dst.at(r, col)[3] < src.at(r, col)[3];
    // With clamping the limit width - 2 is -1 on a one-pixel side: those taps are outside too.
    if (c.showEdges == 0) {
      EXPECT_TRUE(sawUncovered) << c.w << "x" << c.h;
    }
    EXPECT_EQ(render(*model, p, src).pixels, dst.pixels);
  }
}

TEST(PixelShading, TransparentModeFollowsWaveVisibility) {
  auto model = std::make_unique<RippleModel>();
  const TestImage src = syntheticImage(40, 40, 4);
  ParameterSet p = rippleSetting();
  p[transparencyMask] = 2;
  p[backgroundColor] = 0x3000000;
  p[wave2Intensity] = 0;
  p[wave1PlacementH] = 100;
  p[wave1PlacementV] = 100;
  p[wave1Decay] = 100;
  const TestImage dst = render(*model, p, src);
  // Far corner: no wave, fully transparent. Near the ring around the centre: opaque-ish.
  EXPECT_EQ(dst.at(39, 39)[3], 0);
  int maxAlpha = 0;
  for (int r = 0; r < 40; ++r)
    for (int c = 0; c < 40; ++c) maxAlpha = std::max<int>(maxAlpha, dst.at(r, c)[3]);
  EXPECT_GT(maxAlpha, 100);
}

TEST(PixelShading, SpiralityLeavesThePictureUnchanged) {
  auto model = std::make_unique<RippleModel>();
  const TestImage src = syntheticImage(21, 15, 3);
  ParameterSet p = rippleSetting();
  const TestImage a = render(*model, p, src);
  p[wave1Spirality] = 8;
  p[wave2Spirality] = 15;
  p[differentialShadowing] = 1234;
  EXPECT_EQ(render(*model, p, src).pixels, a.pixels);
}

TEST(PixelShading, BrightnessHighHalfSaturates) {
  RippleModel model;
  TestImage src = syntheticImage(2, 2, 3), dst = src;
  for (int high : {20, 60, 127}) {
    PassFrame f = frameFor(rippleSetting(), src, dst);
    f.params[brightness] = high << 9;
    ASSERT_EQ(prepareModel(model, f), 0);
    EXPECT_EQ(model.setup.scalars.brightLevel, 0.8);
    EXPECT_EQ(model.setup.scalars.brightKeep, 1 - 0.8);
    releaseRowCaches(model);
  }
}

TEST(PixelShading, PreparationReplacesStepsAndNegativeRowDoesNothing) {
  RippleModel model;
  TestImage src = syntheticImage(30, 20, 3), dst = src;
  PassFrame f = frameFor(rippleSetting(), src, dst);
  ASSERT_EQ(prepareModel(model, f), 0);
  EXPECT_EQ(f.stepV, 1.0 / 30);
  EXPECT_EQ(f.stepU, 1.0 / 30);
  f.row = -1;
  std::fill(dst.pixels.begin(), dst.pixels.end(), 7);
  EXPECT_EQ(shadePixel(model, f), 1);
  EXPECT_EQ(dst.pixels[0], 7);
  releaseRowCaches(model);
  EXPECT_EQ(model.rows.prevRowHeight, nullptr);
}

}  // namespace
}  // namespace ondamere::model

namespace ondamere::model {
namespace {

TEST(PixelShading, RowShadingGivesThePixelBytes) {
  auto model = std::make_unique<RippleModel>();
  for (int channels : {3, 4}) {
    const TestImage src = syntheticImage(37, 23, channels);
    std::vector<std::uint8_t> mask(37 * 23, 255);
    for (std::size_t i = 0; i < mask.size(); ++i) mask[i] = static_cast<std::uint8_t>(i % 7 == 0 ? 0 : i * 13);
    for (int r = 0; r < 23; ++r) mask[r * 37] = r % 2 ? 0 : 200;
    const std::vector<std::uint8_t>* masks[] = {nullptr, &mask};
    for (const std::vector<std::uint8_t>* m : masks) {
      const TestImage expected = render(*model, rippleSetting(), src, m, 37);
      for (int piece : {1, 5, 37}) EXPECT_EQ(renderByRows(*model, rippleSetting(), src, m, piece).pixels, expected.pixels) << piece;
    }
  }
}

}  // namespace
}  // namespace ondamere::model

namespace ondamere::model {
namespace {

TEST(PixelShading, SoftSignIsTheTwoSidedFormula) {
  for (double x : {0.0, -0.0, 1e-300, -1e-300, 0.3, -0.3, 1.0, -1.0, 7.5, -7.5, 1e200, -1e200}) {
    const double expected = x >= 0 ? 1 - 1 / (x * x + x + 1) : 1 / (x * x - x + 1) - 1;
    EXPECT_EQ(std::signbit(softSign(x)), std::signbit(expected)) << x;
    EXPECT_EQ(softSign(x), expected) << x;
  }
  for (int i = -2000; i <= 2000; ++i) {
    const double x = i * 0.00731;
    ASSERT_EQ(softSign(x), x >= 0 ? 1 - 1 / (x * x + x + 1) : 1 / (x * x - x + 1) - 1) << x;
  }
}

}  // namespace
}  // namespace ondamere::model
