// SPDX-License-Identifier: MIT
#include "ui/progress_indicator.h"

#include <algorithm>

#include "platform/graphics.h"
#include "engine/filter_run.h"
#include "ui/dialog_resources.h"
#include "ui/skin_bitmap.h"
#include "ui/skin_drawing.h"
#include "ui/ui_surface.h"

namespace ondamere {

ProgressIndicator::ProgressIndicator(UiSurface& s, const platform::Rect& rect, std::uint32_t stripId)
    : surface(&s), left(rect.left), top(rect.top), right(rect.right), bottom(rect.bottom) {
  strip = new SkinBitmap(s.instance, s.paintDC, stripId);
  segmentCount = strip->width > 0 ? (right - left) / strip->width : 0;
  bottom = top + strip->height;
  if (s.run) s.run->progress = this;
}

ProgressIndicator::~ProgressIndicator() {
  if (surface->run && surface->run->progress == this) surface->run->progress = nullptr;
  delete strip;
}

void ProgressIndicator::progress(std::int32_t total) {
  UiSurface& s = *surface;
  platform::Canvas* borrowed = nullptr;
  if (!s.paintDC) {
    borrowed = s.paintDC = platform::windowCanvas(s.window);
    prepareCanvas(borrowed);
  }
  if (total == -1) {
    if (s.background) tile(*s.background, s.paintDC, left, top, right, bottom);
    counter = 0;
    lastSegment = -1;
  } else if (total >= 0 && segmentCount > 0) {
    total = std::max(total, segmentCount);
    const std::int32_t segment = std::int32_t(std::int64_t(counter) * segmentCount / total);
    if (segment != lastSegment) {
      drawTransparent(*strip, s.paintDC, left + segment * strip->width, top);
      lastSegment = segment;
    }
    if (++counter >= total) counter = total - 1;
  }
  if (borrowed) {
    platform::releaseCanvas(s.window, borrowed);
    s.paintDC = nullptr;
  }
}

}  // namespace ondamere
