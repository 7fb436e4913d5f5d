// SPDX-License-Identifier: MIT
#pragma once
// What the start selector asks of the host: the whole image in one piece and the plane range.
#include "host/filter_record.h"

namespace ondamere::host {

// Sets `planeCount`, the three rectangles and the plane range. Returns kResultUnsupportedImage,
// requesting nothing, for fewer than 3 planes.
OSErr requestWholeImage(FilterRecord& record, std::int32_t& planeCount);

}  // namespace ondamere::host
