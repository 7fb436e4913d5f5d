// SPDX-License-Identifier: MIT
#pragma once
// The command's pictures are the hosting library's.
#include "hosting/image.h"

namespace ondamere::cli {
using hosting::Image;
}  // namespace ondamere::cli
