// SPDX-License-Identifier: MIT
#pragma once
// Where a real window shows a dialog and how large: each dialog pixel as scale x scale window
// pixels, the whole window (with the frame the window manager adds) inside the screen's work area.
#include <cstdint>

#include "platform/geometry.h"

namespace ondamere::platform {

struct FrameExtents {  // what the window manager adds on each side
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

struct WindowPlacement {
  std::int32_t scale = 1;
  Point client;  // the client area's top-left corner on the screen
};

// The automatic scale is the density over 96 dots per inch (none known: 1); a requested scale
// (0: none) replaces it. Either is reduced until the window fits the work area, down to 1. The
// window is centred in the work area; one larger than it keeps its top-left corner (title bar,
// first controls) on screen.
WindowPlacement placeWindow(Size view, const Rect& workArea, const FrameExtents& frame, double dotsPerInch,
                            std::int32_t requestedScale);

}  // namespace ondamere::platform
