// SPDX-License-Identifier: MIT
// The preview window: the reduction, the display conversion, what its paint shows.
#include "ui/controls/preview_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "engine/area_reduction.h"
#include "platform/clock.h"
#include "platform/virtual_clock.h"
#include "preview_harness.h"
#include "ui/skin_drawing.h"

namespace ondamere {
namespace {
using platform::rgb;
using test::PreviewHarness;

constexpr platform::Rect kArea{26, 22, 526, 522};
constexpr platform::Rect kMeter{24, 528, 54, 543};
constexpr platform::Color kPaper = rgb(227, 217, 203);

TEST(PreviewWindow, ReducedSizes) {
  const struct {
    int w, h;
    float scale;
    int rw, rh;
  } cases[] = {{400, 300, 1.0f, 400, 300},
               {4000, 3000, 8.0f, 500, 375},
               {600, 600, 1.2000000476837158f, 499, 499},
               {750, 500, 1.5000001192092896f, 499, 333},
               {1000, 700, 2.0f, 500, 350}};
  for (const auto& c : cases) {
    EXPECT_EQ(reducedSide(c.w, c.scale), c.rw) << c.w;
    EXPECT_EQ(reducedSide(c.h, c.scale), c.rh) << c.h;
  }
  PreviewHarness h(750, 500, 3, 1.5000001192092896f);
  auto* preview = new PreviewWindow(h.surface, kArea, kMeter, 2001);
  EXPECT_EQ(preview->imageWidth, 499);
  EXPECT_EQ(preview->imageHeight, 333);
  EXPECT_EQ(preview->displayWidth, 500);
  EXPECT_EQ(preview->displayHeight, 500);
  EXPECT_EQ(h.run.preview, preview);
  EXPECT_EQ(preview->inputEnabled, 0);
  EXPECT_EQ(preview->command, 2001);
  EXPECT_FALSE(preview->suspended);
  EXPECT_EQ(preview->mask, nullptr) << "no mask without the host's";
  PreviewHarness masked(40, 30, 4, 1.0f, true);
  auto* withMask = new PreviewWindow(masked.surface, kArea, kMeter, 2001);
  EXPECT_NE(withMask->mask, nullptr);
}

TEST(PreviewWindow, AreaIsCutToGroupsOfFour) {
  PreviewHarness h(40, 30, 3, 1.0f);
  auto* preview = new PreviewWindow(h.surface, {10, 10, 117, 63}, kMeter, 2001);
  EXPECT_EQ(preview->displayWidth, 104);
  EXPECT_EQ(preview->displayHeight, 52);
  EXPECT_EQ(preview->area, (platform::Rect{10, 10, 114, 62}));
}

TEST(PreviewWindow, DestructionLeavesTheFinalPassToTheEngine) {
  PreviewHarness h(40, 30, 3, 1.0f);
  auto* preview = new PreviewWindow(h.surface, kArea, kMeter, 2001);
  EXPECT_EQ(h.run.preview, preview);
  delete preview;
  h.surface.controlCount = 0;
  EXPECT_EQ(h.run.preview, nullptr);
}

TEST(PreviewWindow, WithoutAHostImageItIsSuspendedAndDrawsNothing) {
  PreviewHarness h(40, 30, 3, 1.0f);
  h.run.host = nullptr;
  auto* preview = new PreviewWindow(h.surface, kArea, kMeter, 2001);
  EXPECT_TRUE(preview->suspended);
  EXPECT_EQ(h.run.preview, preview) << "still registered: the engine's passes then do nothing";
  const platform::Color before = h.at(24, 20);
  h.paint(*preview);
  EXPECT_EQ(h.at(24, 20), before) << "not even the frame";
  EXPECT_EQ(h.engine->renderPass(), 0);
}

TEST(AreaReduction, TwoByTwoBlocksAtScaleTwo) {
  // Each value is the truncated mean of two truncated horizontal means.
  const std::uint8_t in[] = {1, 2, 9, 9, 3, 4, 9, 9};
  std::uint8_t out[2] = {};
  ASSERT_TRUE(reduceArea(in, {4, 2, 4, 1}, out, {2, 1, 2, 1}, 1, 2.0f));
  EXPECT_EQ(out[0], 2);
  EXPECT_EQ(out[1], 9);
}

// A straightforward transcription of the two passes, one plane at a time, with the intermediate
// rows kept whole: the streaming reduction must give the same bytes.
std::vector<std::uint8_t> reduceByTheBook(const std::uint8_t* in, int w, int h, int stride, int step, int plane,
                                          int rw, int rh, float scale) {
  const double s = scale;
  std::vector<std::uint8_t> mid(std::size_t(w) * h), out(std::size_t(rw) * rh);
  for (int y = 0; y < h; ++y) {
    double acc = 0.0;
    int k = 0;
    for (int x = 0; x < w; ++x) {
      const int val = in[y * stride + x * step + plane];
      float wt = float((k + 1) * s - x);
      if (wt > 1) wt = 1;
      acc = acc + val * double(wt);
      if ((k + 1) * s <= x + 1) {
        mid[std::size_t(y) * w + k] = std::uint8_t(acc / s);
        acc = (1 - double(wt)) * val;
        ++k;
      }
    }
  }
  for (int c = 0; c < rw; ++c) {
    double acc = 0.0;
    for (int k = 0, y = 0; k < rh; ++y) {
      const int val = mid[std::size_t(y) * w + c];
      float wt = float((k + 1) * s - y);
      if (wt > 1) wt = 1;
      acc = acc + val * double(wt);
      if ((k + 1) * s <= y + 1) {
        out[std::size_t(k) * rw + c] = std::uint8_t(acc / s);
        acc = (1 - double(wt)) * val;
        ++k;
      }
    }
  }
  return out;
}

TEST(AreaReduction, SameBytesAsThePlainTwoPasses) {
  const struct {
    int w, h, channels;
    float scale;
  } cases[] = {{750, 500, 3, 1.5000001192092896f}, {600, 600, 4, 1.2000000476837158f}, {1000, 700, 3, 2.0f},
               {1111, 37, 4, 2.222f}, {400, 300, 3, 1.0f}};
  for (const auto& c : cases) {
    const auto img = model::testing::syntheticImage(c.w, c.h, c.channels, 7);
    const int rw = reducedSide(c.w, c.scale), rh = reducedSide(c.h, c.scale);
    const int rowBytes = 500 * c.channels;  // shorter than the input rows
    std::vector<std::uint8_t> out(std::size_t(rowBytes) * 500, 0);
    ASSERT_TRUE(reduceArea(img.pixels.data(), {c.w, c.h, img.rowBytes, c.channels}, out.data(),
                           {rw, rh, rowBytes, c.channels}, c.channels, c.scale));
    for (int p = 0; p < c.channels; ++p) {
      const auto expected =
          reduceByTheBook(img.pixels.data(), c.w, c.h, img.rowBytes, c.channels, p, rw, rh, c.scale);
      int differing = 0;
      for (int r = 0; r < rh; ++r)
        for (int col = 0; col < rw; ++col)
          differing += out[std::size_t(r) * rowBytes + std::size_t(col) * c.channels + p] !=
                       expected[std::size_t(r) * rw + col];
      EXPECT_EQ(differing, 0) << c.w << " x " << c.h << " plane " << p;
    }
    if (c.scale == 1.0f) {
      for (int r = 0; r < rh; ++r)
        EXPECT_EQ(std::memcmp(&out[std::size_t(r) * rowBytes], img.at(r, 0), std::size_t(c.w) * c.channels), 0)
            << "scale 1 keeps the image, row " << r;
    }
  }
}

TEST(PreviewWindow, ConversionShowsTheCheckerboardUnderTransparencyAndPaperOutside) {
  const int dw = 16, dh = 12;
  std::vector<std::uint8_t> out(std::size_t(dw) * dh * 4, 0);  // fully transparent
  convertPreviewOutput(out.data(), 4, dw, dh, 12, 8);
  auto px = [&](int r, int c) {
    const std::uint8_t* p = &out[(std::size_t(r) * dw + c) * 3];
    return rgb(p[2], p[1], p[0]);
  };
  EXPECT_EQ(px(0, 0), rgb(192, 192, 192));
  EXPECT_EQ(px(3, 3), rgb(192, 192, 192));
  EXPECT_EQ(px(0, 4), rgb(255, 255, 255));
  EXPECT_EQ(px(3, 7), rgb(255, 255, 255));
  EXPECT_EQ(px(4, 4), rgb(192, 192, 192));
  EXPECT_EQ(px(7, 7), rgb(192, 192, 192));
  EXPECT_EQ(px(7, 11), rgb(255, 255, 255));
  EXPECT_EQ(px(0, 12), kPaper);
  EXPECT_EQ(px(8, 0), kPaper);

  std::vector<std::uint8_t> rgbOut{10, 20, 30, 40, 50, 60, 70, 80, 90, 1, 2, 3};
  convertPreviewOutput(rgbOut.data(), 3, 4, 1, 3, 1);
  EXPECT_EQ(rgbOut, (std::vector<std::uint8_t>{30, 20, 10, 60, 50, 40, 90, 80, 70, 203, 217, 227}));
}

// The whole first paint: frame, the image rendered at scale 1 as the final pass renders the host
// image, paper beside it, the drawing time below.
TEST(PreviewWindow, FirstPaintShowsTheFinalPassPicture) {
  platform::setVirtualClock(true);
  PreviewHarness h(400, 300, 3, 1.0f);
  auto* preview = new PreviewWindow(h.surface, kArea, kMeter, 2001);
  h.paint(*preview);
  EXPECT_TRUE(preview->sourceLoaded);
  EXPECT_TRUE(preview->displayReady);
  EXPECT_EQ(h.engine->historyTop, 1);
  EXPECT_EQ(std::count(h.outData.begin(), h.outData.end(), 0x5A), std::ptrdiff_t(h.outData.size()))
      << "the host's output buffer is not touched";

  // The same setting as the final pass renders it over the host image.
  model::testing::TestImage expected = h.image;
  auto m = std::make_unique<model::RippleModel>();
  model::PassFrame f = model::testing::frameFor(h.dialog.controls.values, h.image, expected);
  ASSERT_TRUE(model::testing::renderDirect(*m, f));
  int differing = 0;
  for (int r = 0; r < 300; ++r)
    for (int c = 0; c < 400; ++c) {
      const std::uint8_t* p = expected.at(r, c);
      differing += h.at(kArea.left + c, kArea.top + r) != rgb(p[0], p[1], p[2]);
    }
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(h.at(kArea.left + 400, kArea.top), kPaper);
  EXPECT_EQ(h.at(kArea.left + 499, kArea.top + 499), kPaper);
  EXPECT_EQ(h.at(kArea.left, kArea.top + 300), kPaper);

  const platform::Color black = rgb(0, 0, 0), cream = skinColor::bevelLight;
  for (int y : {30, 300, 521}) {
    EXPECT_EQ(h.at(24, y), black);
    EXPECT_EQ(h.at(527, y), black);
    EXPECT_EQ(h.at(25, y), cream);
    EXPECT_EQ(h.at(526, y), cream);
  }
  for (int x : {30, 300, 525}) {
    EXPECT_EQ(h.at(x, 20), black);
    EXPECT_EQ(h.at(x, 523), black);
    EXPECT_EQ(h.at(x, 21), cream);
    EXPECT_EQ(h.at(x, 522), cream);
  }
  EXPECT_EQ(preview->renderStart, 0u) << "the time is shown once";
  platform::setVirtualClock(false);
}

// The meter box as it should look with `text`, drawn into an image of the same place.
std::vector<platform::Color> meterPixels(PreviewHarness& h, const char* text) {
  std::vector<platform::Color> pixels;
  platform::Canvas* c = platform::windowCanvas(h.window);
  if (text) {
    platform::drawRectangle(c, kMeter);
    drawText(c, kMeter.left + 2, kMeter.top + 1, text);
  }
  for (int y = kMeter.top - 1; y <= kMeter.bottom; ++y)
    for (int x = kMeter.left - 1; x <= kMeter.right + 10; ++x) pixels.push_back(platform::getPixel(c, x, y));
  platform::releaseCanvas(h.window, c);
  return pixels;
}

TEST(PreviewWindow, MeterShowsTheTimeOfTheRenderOnly) {
  platform::setVirtualClock(true);
  const struct {
    std::uint32_t elapsed;
    const char* text;
  } cases[] = {{37, "0037 "}, {16384 + 37, "0037 "}, {12345, "12345 "}};
  for (const auto& c : cases) {
    PreviewHarness h(40, 30, 3, 1.0f);
    auto* preview = new PreviewWindow(h.surface, kArea, kMeter, 2001);
    h.paint(*preview);  // the first pass
    const std::vector<platform::Color> blank = meterPixels(h, nullptr);
    h.paint(*preview);
    EXPECT_EQ(meterPixels(h, nullptr), blank) << "a paint that follows no render shows no time";
    preview->renderStart = platform::tickCount();
    platform::advanceVirtualClock(c.elapsed);
    h.paint(*preview);
    const std::vector<platform::Color> shown = meterPixels(h, nullptr);
    EXPECT_NE(shown, blank);
    EXPECT_EQ(shown, meterPixels(h, c.text)) << c.elapsed;
  }
  platform::setVirtualClock(false);
}

}  // namespace
}  // namespace ondamere
