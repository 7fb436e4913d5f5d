// SPDX-License-Identifier: MIT
#pragma once
// The preview's reduction factor for a host image, as a 32-bit float.
#include "host/host_types.h"

namespace ondamere::host {

// The larger of width and height times the single-precision 0.002 (which lies slightly above
// 0.002), at least 1.0: 750 x 500 gives 1.5000001192092896.
float previewScale(Point imageSize);

}  // namespace ondamere::host
