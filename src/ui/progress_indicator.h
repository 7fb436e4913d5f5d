// SPDX-License-Identifier: MIT
#pragma once
// The render progress bar: segments of a strip image drawn from the left as a pass advances.
// With a library it is the library's `progress` while it lives.
#include <cstdint>

#include "engine/dialog_side.h"
#include "platform/geometry.h"

namespace ondamere {

struct UiSurface;
class SkinBitmap;

class ProgressIndicator : public ProgressSink {
 public:
  // The main dialog makes one at rectFromSize(326, 7, 160, 0) with strip 131: 13 segments.
  ProgressIndicator(UiSurface& surface, const platform::Rect& rect, std::uint32_t stripId);
  ~ProgressIndicator() override;
  ProgressIndicator(const ProgressIndicator&) = delete;
  ProgressIndicator& operator=(const ProgressIndicator&) = delete;

  // -1 erases the bar and starts counting again; total >= 0 counts one call of `total` (at least
  // the segment count) and draws the segment that the count reaches.
  void progress(std::int32_t total) override;

  UiSurface* surface = nullptr;
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  SkinBitmap* strip = nullptr;
  std::int32_t counter = 0;
  std::int32_t segmentCount = 0;
  std::int32_t lastSegment = -1;  // -1: nothing drawn
};

}  // namespace ondamere
