// SPDX-License-Identifier: MIT
#pragma once
// EXIF orientation: the stored pixels turned and mirrored into the picture as it is meant to be seen.
#include "pictures/image.h"

namespace ondamere::cli {

// The upright picture of `stored`, whose EXIF orientation is 1 to 8 (others: as stored). The
// pictures of orientations 5 to 8 swap width and height.
Image upright(Image stored, int orientation);

}  // namespace ondamere::cli
