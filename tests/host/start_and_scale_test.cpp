// SPDX-License-Identifier: MIT
// The start selector's request and the preview scale, as tables of the documented cases.
#include <gtest/gtest.h>

#include <cstring>

#include "entry/preview_scale.h"
#include "entry/start_request.h"

namespace ondamere::host {
namespace {

TEST(StartRequest, PlaneCases) {
  struct Case {
    std::int16_t planes;
    FilterCase filterCase;
    bool haveMask;
    std::int32_t planeCount;  // 0: refused
  };
  const Case cases[] = {
      {2, FilterCase::FlatImage, false, 0},
      {1, FilterCase::EditableTransparency, true, 0},
      {3, FilterCase::FlatImage, false, 3},
      {3, FilterCase::FlatImageWithSelection, true, 3},
      {3, FilterCase::FloatingSelection, true, 3},
      {3, FilterCase::EditableTransparency, false, 4},
      {3, FilterCase::EditableTransparencyWithSelection, true, 4},
      {3, FilterCase::ProtectedTransparency, false, 3},
      {3, FilterCase::Unset, false, 3},
      {4, FilterCase::FlatImage, false, 4},
      {4, FilterCase::EditableTransparency, true, 4},
      {6, FilterCase::FlatImage, false, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.planes << " planes, case " << static_cast<int>(c.filterCase));
    FilterRecord record{};
    std::memset(&record, 0x5A, sizeof record);  // what the host left there before
    record.planes = c.planes;
    record.filterCase = static_cast<std::int16_t>(c.filterCase);
    record.haveMask = c.haveMask;
    record.imageSize = {300, 400};
    FilterRecord before = record;
    std::int32_t planeCount = -7;
    OSErr result = requestWholeImage(record, planeCount);
    if (c.planeCount == 0) {
      EXPECT_EQ(result, kResultUnsupportedImage);
      EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0) << "something was requested";
      continue;
    }
    EXPECT_EQ(result, kResultOk);
    EXPECT_EQ(planeCount, c.planeCount);
    const Rect whole{0, 0, 300, 400};
    EXPECT_EQ(record.inRect, whole);
    EXPECT_EQ(record.outRect, whole);
    EXPECT_EQ(record.maskRect, (c.haveMask ? whole : Rect{0, 0, 0, 0}));
    EXPECT_EQ(record.inLoPlane, 0);
    EXPECT_EQ(record.outLoPlane, 0);
    EXPECT_EQ(record.inHiPlane, c.planeCount - 1);
    EXPECT_EQ(record.outHiPlane, c.planeCount - 1);
  }
}

TEST(PreviewScale, DocumentedExamples) {
  struct Case {
    std::int16_t width, height;
    double scale;
  };
  const Case cases[] = {
      {400, 300, 1.0},
      {4000, 3000, 8.0},
      {750, 500, 1.5000001192092896},  // the constant lies slightly above 0.002
      {600, 600, 1.2000000476837158},
      {500, 750, 1.5000001192092896},  // the height decides when it is the larger side
      {1, 1, 1.0},
      {0, 0, 1.0},
      {32767, 32767, 65.53400421142578},
  };
  for (const Case& c : cases) {
    float s = previewScale(Point{c.height, c.width});
    EXPECT_EQ(static_cast<double>(s), c.scale) << c.width << " x " << c.height;
  }
}

}  // namespace
}  // namespace ondamere::host
