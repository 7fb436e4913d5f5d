// SPDX-License-Identifier: MIT
// The GIMP plug-in "Filters > Distorts > Ondamere...": hosts the Ondamere module for GIMP 3.
#include <libgimp/gimp.h>

#include <string>

#include "procedure.h"

namespace {

constexpr const char* kProcedure = "plug-in-ondamere";

std::string text(GimpProcedureConfig* config, const char* name) {
  gchar* value = nullptr;
  g_object_get(config, name, &value, nullptr);
  std::string result = value ? value : "";
  g_free(value);
  return result;
}

GimpValueArray* run(GimpProcedure* procedure, GimpRunMode mode, GimpImage* image, GimpDrawable** drawables,
                    GimpProcedureConfig* config, gpointer) {
  if (!drawables || !drawables[0] || drawables[1]) {
    GError* error = g_error_new_literal(GIMP_PLUG_IN_ERROR, 0, "Ondamere: choose one layer; the image is unchanged");
    return gimp_procedure_new_return_values(procedure, GIMP_PDB_CALLING_ERROR, error);
  }
  ondamere::gimp::ProcedureCall call;
  call.mode = mode;
  call.image = image;
  call.drawable = drawables[0];
  if (mode == GIMP_RUN_NONINTERACTIVE) {
    call.setting = text(config, "setting");
    call.changes = text(config, "changes");
  }
  const ondamere::gimp::ProcedureOutcome outcome = ondamere::gimp::runProcedure(call);
  if (outcome.status == GIMP_PDB_SUCCESS && mode != GIMP_RUN_NONINTERACTIVE) gimp_displays_flush();
  if (outcome.message.empty()) return gimp_procedure_new_return_values(procedure, outcome.status, nullptr);
  // GIMP shows a failure's message to a person and gives it to a script; a cancel it takes as no
  // failure and says nothing of, so a person reads of it in the error console.
  if (outcome.status == GIMP_PDB_CANCEL) {
    if (mode == GIMP_RUN_INTERACTIVE) gimp_message(outcome.message.c_str());
    return gimp_procedure_new_return_values(procedure, outcome.status, nullptr);
  }
  GError* error = g_error_new_literal(GIMP_PLUG_IN_ERROR, 0, outcome.message.c_str());
  return gimp_procedure_new_return_values(procedure, outcome.status, error);
}

}  // namespace

extern "C" {

#define ONDAMERE_TYPE_PLUG_IN (ondamere_plug_in_get_type())
G_DECLARE_FINAL_TYPE(OndamerePlugIn, ondamere_plug_in, ONDAMERE, PLUG_IN, GimpPlugIn)

struct _OndamerePlugIn {
  GimpPlugIn parent_instance;
};

G_DEFINE_TYPE(OndamerePlugIn, ondamere_plug_in, GIMP_TYPE_PLUG_IN)

static GList* ondamere_query_procedures(GimpPlugIn*) { return g_list_append(nullptr, g_strdup(kProcedure)); }

static GimpProcedure* ondamere_create_procedure(GimpPlugIn* plugIn, const gchar* name) {
  if (g_strcmp0(name, kProcedure) != 0) return nullptr;
  GimpProcedure* procedure = gimp_image_procedure_new(plugIn, name, GIMP_PDB_PROC_TYPE_PLUGIN, run, nullptr, nullptr);
  gimp_procedure_set_image_types(procedure, "RGB*");
  gimp_procedure_set_sensitivity_mask(procedure, GIMP_PROCEDURE_SENSITIVE_DRAWABLE);
  gimp_procedure_set_menu_label(procedure, "_Ondamere...");
  gimp_procedure_add_menu_path(procedure, "<Image>/Filters/Distorts");
  gimp_procedure_set_documentation(procedure, "Water ripples over the picture",
                                   "Runs the Ondamere filter module on the layer, within the selection. Interactively "
                                   "its dialog opens over the layer's pixels; scripts name a setting and changes instead.",
                                   name);
  gimp_procedure_set_attribution(procedure, "Veltmoor Plugins", "Veltmoor Plugins", "2026");
  gimp_procedure_add_string_argument(
      procedure, "setting", "Setting",
      "A preset name as `ondamere presets` lists it, or a 64-byte record file; empty for \"Last Used\"", "",
      G_PARAM_READWRITE);
  gimp_procedure_add_string_argument(
      procedure, "changes", "Changes",
      "Parameter changes over the setting in the dialog's numbers, NAME=VALUE,... as `ondamere apply --set` takes them; may be empty",
      "",
      G_PARAM_READWRITE);
  return procedure;
}

// The texts are English only: no message catalogue to look for.
static gboolean ondamere_set_i18n(GimpPlugIn*, const gchar*, gchar**, gchar**) { return FALSE; }

static void ondamere_plug_in_class_init(OndamerePlugInClass* klass) {
  GimpPlugInClass* plugIn = GIMP_PLUG_IN_CLASS(klass);
  plugIn->set_i18n = ondamere_set_i18n;
  plugIn->query_procedures = ondamere_query_procedures;
  plugIn->create_procedure = ondamere_create_procedure;
}

static void ondamere_plug_in_init(OndamerePlugIn*) {}

}  // extern "C"

GIMP_MAIN(ONDAMERE_TYPE_PLUG_IN)
