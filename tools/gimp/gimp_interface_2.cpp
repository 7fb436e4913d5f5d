// SPDX-License-Identifier: MIT
// GIMP 2.10: images and items are numbers, colours GimpRGB.
#include "gimp_interface.h"

namespace ondamere::gimp {
namespace {

hosting::Rgb rgb(gboolean (*get)(GimpRGB*)) {
  GimpRGB colour{};
  get(&colour);
  hosting::Rgb rgb{};
  gimp_rgb_get_uchar(&colour, &rgb[0], &rgb[1], &rgb[2]);
  return rgb;
}

}  // namespace

bool isGroup(DrawableRef drawable) { return gimp_item_is_group(drawable); }
bool isLayer(DrawableRef drawable) { return gimp_item_is_layer(drawable); }
void drawableOffsets(DrawableRef drawable, gint* x, gint* y) { gimp_drawable_offsets(drawable, x, y); }
GeglBuffer* selectionBuffer(ImageRef image) { return gimp_drawable_get_buffer(gimp_image_get_selection(image)); }
void selectChannel(ImageRef image, ChannelRef channel) { gimp_image_select_item(image, GIMP_CHANNEL_OP_REPLACE, channel); }
void removeChannel(ImageRef image, ChannelRef channel) { gimp_image_remove_channel(image, channel); }
void chooseLayer(ImageRef image, DrawableRef drawable) { gimp_image_set_active_layer(image, drawable); }

hosting::Rgb contextForeground() { return rgb(gimp_context_get_foreground); }
hosting::Rgb contextBackground() { return rgb(gimp_context_get_background); }

std::intptr_t imageWindow() {
  const gint32 display = gimp_default_display();
  return gimp_display_is_valid(display) ? static_cast<std::intptr_t>(gimp_display_get_window_handle(display)) : 0;
}

}  // namespace ondamere::gimp
