// SPDX-License-Identifier: MIT
#include "entry/start_request.h"

namespace ondamere::host {

OSErr requestWholeImage(FilterRecord& record, std::int32_t& planeCount) {
  const std::int16_t planes = record.planes;
  planeCount = planes;
  if (planes < 3) return kResultUnsupportedImage;
  const auto filterCase = static_cast<FilterCase>(record.filterCase);
  // Editable transparency: the transparency plane is requested as the fourth plane.
  if (planes == 3 && (filterCase == FilterCase::EditableTransparency ||
                      filterCase == FilterCase::EditableTransparencyWithSelection))
    planeCount = 4;
  if (planes > 4) planeCount = 4;

  const Point size = record.imageSize;
  const Rect whole{0, 0, size.v, size.h};
  record.inRect = whole;
  record.outRect = whole;
  record.maskRect = record.haveMask ? whole : Rect{0, 0, 0, 0};
  record.inLoPlane = record.outLoPlane = 0;
  record.inHiPlane = record.outHiPlane = static_cast<std::int16_t>(planeCount - 1);
  return kResultOk;
}

}  // namespace ondamere::host
