// SPDX-License-Identifier: MIT
// The host side against small in-process plug-ins: rectangles and planes as requested,
// the parameter block it fills, abort and progress, and requests it refuses.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "hosting/filter_host.h"
#include "host/color_services.h"
#include "host/filter_record.h"
#include "platform/dialog_template.h"
#include "platform/headless_session.h"
#include "platform/window.h"

namespace ondamere::hosting {
namespace {

using host::FilterRecord;
using host::Rect;

Image testPicture(int w, int h, int channels) {
  Image image;
  image.allocate(w, h, channels);
  for (std::size_t i = 0; i < image.pixels.size(); ++i) image.pixels[i] = static_cast<std::uint8_t>(i * 7 + 3);
  return image;
}

// A plug-in that works in bands of `bandRows` rows over planes lo..hi and writes
// out = 255 - in (+ mask byte when there is a selection).
struct BandPlugin {
  static inline int bandRows = 3;
  static inline int lo = 0, hi = 2;
  static inline std::vector<int> selectors;
  static inline FilterRecord seen{};
  static inline int band = 0;

  static void request(FilterRecord& r) {
    std::int16_t top = static_cast<std::int16_t>(band * bandRows);
    if (top >= r.imageSize.v) {
      r.inRect = r.outRect = r.maskRect = Rect{0, 0, 0, 0};
      return;
    }
    std::int16_t bottom = static_cast<std::int16_t>(std::min<int>(top + bandRows, r.imageSize.v));
    r.inRect = r.outRect = Rect{top, 0, bottom, r.imageSize.h};
    r.maskRect = r.haveMask ? r.inRect : Rect{0, 0, 0, 0};
    r.inLoPlane = r.outLoPlane = static_cast<std::int16_t>(lo);
    r.inHiPlane = r.outHiPlane = static_cast<std::int16_t>(hi);
  }

  static void entry(std::int16_t selector, void* block, std::intptr_t*, std::int16_t* result) {
    auto& r = *static_cast<FilterRecord*>(block);
    selectors.push_back(selector);
    *result = 0;
    if (selector == 3) {
      seen = r;
      band = 0;
      request(r);
    } else if (selector == 4) {
      int planes = hi - lo + 1;
      int width = r.outRect.right - r.outRect.left;
      for (int y = 0; y < r.outRect.bottom - r.outRect.top; ++y) {
        auto* in = static_cast<const std::uint8_t*>(r.inData) + y * r.inRowBytes;
        auto* out = static_cast<std::uint8_t*>(r.outData) + y * r.outRowBytes;
        auto* mask = r.maskData ? static_cast<const std::uint8_t*>(r.maskData) + y * r.maskRowBytes : nullptr;
        for (int i = 0; i < width * planes; ++i)
          out[i] = static_cast<std::uint8_t>(255 - in[i] + (mask ? mask[i / planes] : 0));
      }
      ++band;
      request(r);
    }
  }
};

Image expectedBands(const Image& source, const Image* mask, int lo, int hi) {
  Image out = source;
  for (int y = 0; y < source.height; ++y)
    for (int x = 0; x < source.width; ++x)
      for (int p = lo; p <= hi; ++p) {
        std::size_t i = (static_cast<std::size_t>(y) * source.width + x) * source.channels + p;
        out.pixels[i] = static_cast<std::uint8_t>(255 - source.pixels[i] + (mask ? mask->row(y)[x] : 0));
      }
  return out;
}

TEST(FilterHost, HonoursBandsAndPlaneRanges) {
  struct Case {
    int channels, lo, hi, bandRows;
    bool withMask;
  };
  for (Case c : {Case{3, 0, 2, 3, false}, Case{4, 0, 3, 4, true}, Case{4, 1, 2, 5, false}, Case{3, 2, 2, 20, true}}) {
    SCOPED_TRACE(::testing::Message() << c.channels << " channels, planes " << c.lo << ".." << c.hi);
    Image source = testPicture(6, 10, c.channels);
    Image mask = testPicture(6, 10, 1);
    BandPlugin::bandRows = c.bandRows;
    BandPlugin::lo = c.lo;
    BandPlugin::hi = c.hi;
    BandPlugin::selectors.clear();
    FilterJob job;
    job.source = &source;
    job.mask = c.withMask ? &mask : nullptr;
    FilterOutcome outcome = runFilter(&BandPlugin::entry, job);
    ASSERT_EQ(outcome.result, 0);
    ASSERT_FALSE(outcome.badRequest);
    EXPECT_EQ(outcome.image.pixels, expectedBands(source, job.mask, c.lo, c.hi).pixels);
    int bands = (10 + c.bandRows - 1) / c.bandRows;
    std::vector<int> expected{2, 3};
    expected.insert(expected.end(), static_cast<std::size_t>(bands), 4);
    expected.push_back(5);
    EXPECT_EQ(BandPlugin::selectors, expected);
  }
}

TEST(FilterHost, DescribesThePictureAsALayer) {
  struct Case {
    int channels;
    bool withMask;
    std::int16_t filterCase;
  };
  for (Case c : {Case{3, false, 1}, Case{3, true, 2}, Case{4, false, 4}, Case{4, true, 5}}) {
    Image source = testPicture(7, 5, c.channels);
    Image mask = testPicture(7, 5, 1);
    FilterJob job;
    job.source = &source;
    job.mask = c.withMask ? &mask : nullptr;
    job.foreground = {0x12, 0x34, 0x56};
    job.background = {0xFE, 0x80, 0x01};
    BandPlugin::lo = 0;
    BandPlugin::hi = c.channels - 1;
    runFilter(&BandPlugin::entry, job);
    const FilterRecord& r = BandPlugin::seen;
    EXPECT_EQ(r.filterCase, c.filterCase);
    EXPECT_EQ(r.planes, 3);
    EXPECT_EQ(r.haveMask, c.withMask ? 1 : 0);
    EXPECT_EQ(r.imageSize.v, 5);
    EXPECT_EQ(r.imageSize.h, 7);
    EXPECT_EQ(r.filterRect, (Rect{0, 0, 5, 7}));
    EXPECT_EQ(std::vector<int>(r.foreColor, r.foreColor + 3), (std::vector<int>{0x12, 0x34, 0x56}));
    EXPECT_EQ(std::vector<int>(r.backColor, r.backColor + 3), (std::vector<int>{0xFE, 0x80, 0x01}));
    EXPECT_EQ(r.background.red, 0xFEFE);
    EXPECT_EQ(r.imageMode, 3);
    EXPECT_TRUE(r.platformData != nullptr && r.abortProc != nullptr && r.progressProc != nullptr);
  }
}

// Asks for the whole picture and, in continue, polls abort and reports progress once per row.
struct PollingPlugin {
  static inline int rowsDone = 0;
  static void entry(std::int16_t selector, void* block, std::intptr_t*, std::int16_t* result) {
    auto& r = *static_cast<FilterRecord*>(block);
    *result = 0;
    if (selector == 3) {
      r.inRect = r.outRect = Rect{0, 0, r.imageSize.v, r.imageSize.h};
      r.inLoPlane = r.outLoPlane = 0;
      r.inHiPlane = r.outHiPlane = 2;
    } else if (selector == 4) {
      for (rowsDone = 0; rowsDone < r.imageSize.v; ++rowsDone) {
        if (r.abortProc()) {
          *result = -128;
          return;
        }
        r.progressProc(rowsDone, r.imageSize.v);
        std::memset(static_cast<std::uint8_t*>(r.outData) + rowsDone * r.inRowBytes, 9, 3u * r.imageSize.h);
      }
      r.inRect = r.outRect = Rect{0, 0, 0, 0};
    }
  }
};

TEST(FilterHost, AbortStopsThePluginAndProgressIsForwarded) {
  Image source = testPicture(4, 10, 3);
  std::vector<int> progress;
  int polls = 0;
  FilterJob job;
  job.source = &source;
  job.shouldAbort = [&] { return ++polls > 6; };
  job.progress = [&](std::int32_t done, std::int32_t total) {
    EXPECT_EQ(total, 10);
    progress.push_back(done);
  };
  FilterOutcome outcome = runFilter(&PollingPlugin::entry, job);
  EXPECT_EQ(outcome.result, -128);
  EXPECT_EQ(PollingPlugin::rowsDone, 6);
  EXPECT_EQ(progress, (std::vector<int>{0, 1, 2, 3, 4, 5}));

  job.shouldAbort = nullptr;
  outcome = runFilter(&PollingPlugin::entry, job);
  EXPECT_EQ(outcome.result, 0);
  EXPECT_EQ(outcome.image.pixels, std::vector<std::uint8_t>(source.pixels.size(), 9));
}

// Requests that no picture can satisfy.
struct GreedyPlugin {
  static inline Rect rect{};
  static inline std::int16_t hiPlane = 2;
  static inline int continues = 0;
  static void entry(std::int16_t selector, void* block, std::intptr_t*, std::int16_t* result) {
    auto& r = *static_cast<FilterRecord*>(block);
    *result = 0;
    if (selector == 3 || selector == 4) {
      if (selector == 4) ++continues;
      r.inRect = r.outRect = rect;
      r.inHiPlane = r.outHiPlane = hiPlane;
    }
  }
};

TEST(FilterHost, RefusesRequestsOutsideThePicture) {
  Image source = testPicture(8, 8, 3);
  FilterJob job;
  job.source = &source;
  struct Case {
    Rect rect;
    std::int16_t hiPlane;
  };
  for (Case c : {Case{{0, 0, 9, 8}, 2}, Case{{-1, 0, 4, 4}, 2}, Case{{0, 0, 8, 8}, 3}}) {
    GreedyPlugin::rect = c.rect;
    GreedyPlugin::hiPlane = c.hiPlane;
    GreedyPlugin::continues = 0;
    FilterOutcome outcome = runFilter(&GreedyPlugin::entry, job);
    EXPECT_TRUE(outcome.badRequest);
    EXPECT_EQ(GreedyPlugin::continues, 0);
  }
  // A plug-in that never finishes is stopped.
  GreedyPlugin::rect = Rect{0, 0, 1, 1};
  GreedyPlugin::hiPlane = 2;
  GreedyPlugin::continues = 0;
  EXPECT_TRUE(runFilter(&GreedyPlugin::entry, job).badRequest);
  EXPECT_GT(GreedyPlugin::continues, 1000);
}

void failingStart(std::int16_t selector, void*, std::intptr_t*, std::int16_t* result) {
  *result = selector == 3 ? -1 : 0;
}

TEST(FilterHost, AStartFailureIsTheOutcome) {
  Image source = testPicture(2, 2, 3);
  FilterJob job;
  job.source = &source;
  EXPECT_EQ(runFilter(&failingStart, job).result, -1);
}

// Asks the host's colour services at start, as the plug-in's colour selector does, and finishes.
struct PickingPlugin {
  static inline std::int32_t infoSize = sizeof(host::ColorServicesInfo);
  static inline std::vector<host::OSErr> answers;
  static inline std::vector<std::array<std::int16_t, 3>> colours;
  static void entry(std::int16_t selector, void* block, std::intptr_t*, std::int16_t* result) {
    auto& r = *static_cast<FilterRecord*>(block);
    *result = 0;
    if (selector != 3) return;
    host::ColorServicesInfo info{};
    info.infoSize = infoSize;
    info.colorComponents[0] = 7;
    info.colorComponents[1] = 8;
    info.colorComponents[2] = 9;
    answers.push_back(r.colorServices ? r.colorServices(&info) : 1);
    colours.push_back({info.colorComponents[0], info.colorComponents[1], info.colorComponents[2]});
    r.inRect = r.outRect = r.maskRect = Rect{0, 0, 0, 0};
  }
};

TEST(FilterHost, ItsColourServicesAnswerThroughTheColourChooser) {
  test::Headless headless("colour 200 100 50\n");
  platform::DialogTemplate t;
  t.style = platform::style::popup;
  platform::dialogBoxIndirect(nullptr, t, nullptr, [](platform::Window*, std::uint32_t, platform::WParam,
                                                      platform::LParam) -> std::intptr_t { return 0; }, 0);
  Image source = testPicture(2, 2, 3);
  FilterJob job;
  job.source = &source;
  PickingPlugin::answers.clear();
  PickingPlugin::colours.clear();
  PickingPlugin::infoSize = sizeof(host::ColorServicesInfo);
  runFilter(&PickingPlugin::entry, job);  // chosen
  runFilter(&PickingPlugin::entry, job);  // no answer left: cancelled
  PickingPlugin::infoSize = 36 - (sizeof(void*) == 4 ? 4 : 0);  // too short for this word size
  runFilter(&PickingPlugin::entry, job);
  EXPECT_EQ(PickingPlugin::answers, (std::vector<host::OSErr>{0, -128, -50}));
  EXPECT_EQ(PickingPlugin::colours, (std::vector<std::array<std::int16_t, 3>>{{200, 100, 50}, {7, 8, 9}, {7, 8, 9}}));
}

}  // namespace
}  // namespace ondamere::hosting
