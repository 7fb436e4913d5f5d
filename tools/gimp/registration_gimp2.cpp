// SPDX-License-Identifier: MIT
// The GIMP plug-in "Filters > Distorts > Ondamere...": hosts the Ondamere module for GIMP 2.10.
#include <libgimp/gimp.h>

#include <string>

#include "procedure.h"

namespace {

constexpr const char* kProcedure = "plug-in-ondamere";

void query() {
  static const GimpParamDef arguments[] = {
      {GIMP_PDB_INT32, const_cast<gchar*>("run-mode"), const_cast<gchar*>("The run mode { RUN-INTERACTIVE (0), RUN-NONINTERACTIVE (1), RUN-WITH-LAST-VALS (2) }")},
      {GIMP_PDB_IMAGE, const_cast<gchar*>("image"), const_cast<gchar*>("Input image")},
      {GIMP_PDB_DRAWABLE, const_cast<gchar*>("drawable"), const_cast<gchar*>("Input drawable (an RGB layer)")},
      {GIMP_PDB_STRING, const_cast<gchar*>("setting"),
       const_cast<gchar*>("A preset name as `ondamere presets` lists it, or a 64-byte record file; empty for \"Last Used\"")},
      {GIMP_PDB_STRING, const_cast<gchar*>("changes"),
       const_cast<gchar*>("Parameter changes over the setting in the dialog's numbers, NAME=VALUE,... as `ondamere apply --set` takes them; may be empty")},
  };
  gimp_install_procedure(kProcedure, "Water ripples over the picture",
                         "Runs the Ondamere filter module on the layer, within the selection. Interactively its "
                         "dialog opens over the layer's pixels; scripts name a setting and changes instead.",
                         "Veltmoor Plugins", "Veltmoor Plugins", "2026", "_Ondamere...", "RGB*", GIMP_PLUGIN,
                         G_N_ELEMENTS(arguments), 0, arguments, nullptr);
  gimp_plugin_menu_register(kProcedure, "<Image>/Filters/Distorts");
}

std::string text(const GimpParam& param) { return param.data.d_string ? param.data.d_string : ""; }

void run(const gchar*, gint argumentCount, const GimpParam* arguments, gint* resultCount, GimpParam** results) {
  static GimpParam values[2];
  static std::string message;
  *results = values;
  *resultCount = 1;
  values[0].type = GIMP_PDB_STATUS;

  ondamere::gimp::ProcedureCall call;
  if (argumentCount < 3) {
    values[0].data.d_status = GIMP_PDB_CALLING_ERROR;
    return;
  }
  call.mode = static_cast<GimpRunMode>(arguments[0].data.d_int32);
  call.image = arguments[1].data.d_image;
  call.drawable = arguments[2].data.d_drawable;
  if (call.mode == GIMP_RUN_NONINTERACTIVE) {
    if (argumentCount != 5) {
      values[0].data.d_status = GIMP_PDB_CALLING_ERROR;
      return;
    }
    call.setting = text(arguments[3]);
    call.changes = text(arguments[4]);
  }
  gegl_init(nullptr, nullptr);
  ondamere::gimp::ProcedureOutcome outcome = ondamere::gimp::runProcedure(call);
  values[0].data.d_status = outcome.status;
  if (outcome.status == GIMP_PDB_SUCCESS && call.mode != GIMP_RUN_NONINTERACTIVE) gimp_displays_flush();
  if (outcome.message.empty()) return;
  // A person sees the message in the error console; a script gets it with the failing status.
  message = outcome.message;
  if (call.mode == GIMP_RUN_INTERACTIVE) {
    gimp_message(message.c_str());
    return;
  }
  values[1].type = GIMP_PDB_STRING;
  values[1].data.d_string = const_cast<gchar*>(message.c_str());
  *resultCount = 2;
}

}  // namespace

const GimpPlugInInfo PLUG_IN_INFO = {nullptr, nullptr, query, run};

MAIN()
