// SPDX-License-Identifier: MIT
#include "colour_selection.h"

#include <libgimp/gimp.h>
#include <libgimp/gimpui.h>

#include <optional>

#include "platform/colour_chooser.h"

namespace ondamere::gimp {
namespace {

// A colour in the form the colour selection takes: GimpRGB in GIMP 2.10, GeglColor in GIMP 3.
#if GIMP_MAJOR_VERSION >= 3
class Colour {
 public:
  explicit Colour(const platform::ColourComponents& rgb) : colour_(gegl_color_new(nullptr)) {
    gegl_color_set_pixel(colour_, babl_format("R'G'B' u8"), rgb.data());
  }
  ~Colour() { g_object_unref(colour_); }
  Colour(const Colour&) = delete;
  Colour& operator=(const Colour&) = delete;
  GeglColor* get() const { return colour_; }
  void take(GimpColorSelection* chooser) {
    g_object_unref(colour_);
    colour_ = gimp_color_selection_get_color(chooser);
  }
  platform::ColourComponents components() const {
    platform::ColourComponents rgb{};
    gegl_color_get_pixel(colour_, babl_format("R'G'B' u8"), rgb.data());
    return rgb;
  }

 private:
  GeglColor* colour_;
};
#else
class Colour {
 public:
  explicit Colour(const platform::ColourComponents& rgb) { gimp_rgba_set_uchar(&colour_, rgb[0], rgb[1], rgb[2], 255); }
  GimpRGB* get() { return &colour_; }
  void take(GimpColorSelection* chooser) { gimp_color_selection_get_color(chooser, &colour_); }
  platform::ColourComponents components() const {
    platform::ColourComponents rgb{};
    gimp_rgb_get_uchar(&colour_, &rgb[0], &rgb[1], &rgb[2]);
    return rgb;
  }

 private:
  GimpRGB colour_{};
};
#endif

std::optional<platform::ColourComponents> choose(const platform::ColourChooserRequest& request) {
  Colour colour(request.initial);
  GtkWidget* dialog = gimp_dialog_new("Ondamere: Background Color", "ondamere-colour", nullptr, GTK_DIALOG_MODAL,
                                      gimp_standard_help_func, nullptr, "_Cancel", GTK_RESPONSE_CANCEL, "_OK",
                                      GTK_RESPONSE_OK, nullptr);
  GtkWidget* selection = gimp_color_selection_new();
  GimpColorSelection* chooser = GIMP_COLOR_SELECTION(selection);
  gimp_color_selection_set_show_alpha(chooser, FALSE);
  gimp_color_selection_set_color(chooser, colour.get());
  gimp_color_selection_set_old_color(chooser, colour.get());
  GimpColorConfig* config = gimp_get_color_configuration();
  gimp_color_selection_set_config(chooser, config);
  g_object_unref(config);
  gtk_container_set_border_width(GTK_CONTAINER(selection), 12);
  gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(dialog))), selection, TRUE, TRUE, 0);
  gtk_widget_show(selection);
  gimp_window_set_transient(GTK_WINDOW(dialog));  // over the image window, as the plug-in's dialog is

  const bool chosen = gimp_dialog_run(GIMP_DIALOG(dialog)) == GTK_RESPONSE_OK;
  if (chosen) colour.take(chooser);
  gtk_widget_destroy(dialog);
  if (!chosen) return std::nullopt;
  return colour.components();
}

}  // namespace

void offerColourSelection() {
  if (!gtk_init_check(nullptr, nullptr)) return;
#if GIMP_MAJOR_VERSION >= 3
  gimp_ui_init("ondamere-gimp");
#else
  gimp_ui_init("ondamere-gimp", FALSE);
#endif
  platform::setColourChooserHandler(choose);
}

}  // namespace ondamere::gimp
