// SPDX-License-Identifier: MIT
#pragma once
// What differs between GIMP 2.10's and GIMP 3's plug-in interfaces, for the rest of the plug-in:
// how images and items are held (numbers or objects), the calls whose forms changed, the context's
// colours and the image window's handle. One implementation is built for the libgimp found.
#include <libgimp/gimp.h>

#include <cstdint>

#include "hosting/filter_host.h"

namespace ondamere::gimp {

#if GIMP_MAJOR_VERSION >= 3
using ImageRef = GimpImage*;
using DrawableRef = GimpDrawable*;
using ChannelRef = GimpChannel*;
inline const ChannelRef kNoChannel = nullptr;
#else
using ImageRef = gint32;
using DrawableRef = gint32;
using ChannelRef = gint32;
inline const ChannelRef kNoChannel = -1;
#endif

bool isGroup(DrawableRef drawable);
bool isLayer(DrawableRef drawable);
void drawableOffsets(DrawableRef drawable, gint* x, gint* y);
GeglBuffer* selectionBuffer(ImageRef image);  // the image's selection as a buffer (unref when done)
void selectChannel(ImageRef image, ChannelRef channel);  // the selection made from a saved channel
void removeChannel(ImageRef image, ChannelRef channel);
void chooseLayer(ImageRef image, DrawableRef drawable);  // the layer selected, as a person leaves it

hosting::Rgb contextForeground();  // 8-bit sRGB
hosting::Rgb contextBackground();

// The X11 window of the display the filter was chosen from; 0 where there is none (a script's run,
// or a display that is no X11 window, as under Wayland, where the dialog opens without an owner).
std::intptr_t imageWindow();

}  // namespace ondamere::gimp
