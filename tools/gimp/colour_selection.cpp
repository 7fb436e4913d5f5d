// SPDX-License-Identifier: MIT
#include "colour_selection.h"

#include <libgimp/gimp.h>
#include <libgimp/gimpui.h>

#include <optional>

#include "platform/colour_chooser.h"

namespace ondamere::gimp {
namespace {

std::optional<platform::ColourComponents> choose(const platform::ColourChooserRequest& request) {
  GimpRGB colour{};
  gimp_rgba_set_uchar(&colour, request.initial[0], request.initial[1], request.initial[2], 255);
  GtkWidget* dialog = gimp_dialog_new("Ondamere: Background Color", "ondamere-colour", nullptr, GTK_DIALOG_MODAL,
                                      gimp_standard_help_func, nullptr, "_Cancel", GTK_RESPONSE_CANCEL, "_OK",
                                      GTK_RESPONSE_OK, nullptr);
  GtkWidget* selection = gimp_color_selection_new();
  GimpColorSelection* chooser = GIMP_COLOR_SELECTION(selection);
  gimp_color_selection_set_show_alpha(chooser, FALSE);
  gimp_color_selection_set_color(chooser, &colour);
  gimp_color_selection_set_old_color(chooser, &colour);
  GimpColorConfig* config = gimp_get_color_configuration();
  gimp_color_selection_set_config(chooser, config);
  g_object_unref(config);
  gtk_container_set_border_width(GTK_CONTAINER(selection), 12);
  gtk_box_pack_start(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(dialog))), selection, TRUE, TRUE, 0);
  gtk_widget_show(selection);
  gimp_window_set_transient(GTK_WINDOW(dialog));  // over the image window, as the plug-in's dialog is

  const bool chosen = gimp_dialog_run(GIMP_DIALOG(dialog)) == GTK_RESPONSE_OK;
  if (chosen) gimp_color_selection_get_color(chooser, &colour);
  gtk_widget_destroy(dialog);
  if (!chosen) return std::nullopt;
  platform::ColourComponents components{};
  gimp_rgb_get_uchar(&colour, &components[0], &components[1], &components[2]);
  return components;
}

}  // namespace

void offerColourSelection() {
  if (!gtk_init_check(nullptr, nullptr)) return;
  gimp_ui_init("ondamere-gimp", FALSE);
  platform::setColourChooserHandler(choose);
}

}  // namespace ondamere::gimp
