// SPDX-License-Identifier: MIT
// GIMP 3: images and items are objects, colours GeglColor, the window handle bytes.
#include <cstring>

#include "gimp_interface.h"

namespace ondamere::gimp {
namespace {

hosting::Rgb rgb(GeglColor* (*get)()) {
  hosting::Rgb rgb{};
  if (GeglColor* colour = get()) {
    gegl_color_get_pixel(colour, babl_format("R'G'B' u8"), rgb.data());
    g_object_unref(colour);
  }
  return rgb;
}

}  // namespace

bool isGroup(DrawableRef drawable) { return gimp_item_is_group(GIMP_ITEM(drawable)); }
bool isLayer(DrawableRef drawable) { return gimp_item_is_layer(GIMP_ITEM(drawable)); }
void drawableOffsets(DrawableRef drawable, gint* x, gint* y) { gimp_drawable_get_offsets(drawable, x, y); }
GeglBuffer* selectionBuffer(ImageRef image) {
  return gimp_drawable_get_buffer(GIMP_DRAWABLE(gimp_image_get_selection(image)));
}
void selectChannel(ImageRef image, ChannelRef channel) {
  gimp_image_select_item(image, GIMP_CHANNEL_OP_REPLACE, GIMP_ITEM(channel));
}
void removeChannel(ImageRef image, ChannelRef channel) { gimp_image_remove_channel(image, channel); }
void chooseLayer(ImageRef image, DrawableRef drawable) {
  const GimpLayer* layers[] = {GIMP_LAYER(drawable), nullptr};
  gimp_image_set_selected_layers(image, layers);
}

hosting::Rgb contextForeground() { return rgb(gimp_context_get_foreground); }
hosting::Rgb contextBackground() { return rgb(gimp_context_get_background); }

std::intptr_t imageWindow() {
  GimpDisplay* display = gimp_default_display();
  if (!display || !gimp_display_is_valid(display)) return 0;
  GBytes* handle = gimp_display_get_window_handle(display);
  if (!handle) return 0;
  // On X11 the window's number in the bytes of a C long; on Wayland a text handle, no X window.
  std::intptr_t window = 0;
  gsize size = 0;
  const void* bytes = g_bytes_get_data(handle, &size);
  if (size == sizeof(unsigned long)) {
    unsigned long xid = 0;
    std::memcpy(&xid, bytes, sizeof xid);
    if (xid <= 0xffffffffUL) window = static_cast<std::intptr_t>(xid);  // X ids have 29 bits
  }
  g_bytes_unref(handle);
  return window;
}

}  // namespace ondamere::gimp
