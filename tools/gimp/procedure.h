// SPDX-License-Identifier: MIT
#pragma once
// The procedure plug-in-ondamere: one drawable through the module, as an image editor runs a
// filter from its menu (interactive), repeats it (last values), or as a script names a setting.
#include <string>

#include "gimp_interface.h"

namespace ondamere::gimp {

struct ProcedureCall {
  GimpRunMode mode = GIMP_RUN_NONINTERACTIVE;
  ImageRef image{};
  DrawableRef drawable{};
  std::string setting;  // a preset name or a record file; empty for "Last Used"
  std::string changes;  // NAME=VALUE,... over the setting; may be empty
};

struct ProcedureOutcome {
  GimpPDBStatusType status = GIMP_PDB_SUCCESS;
  std::string message;  // why it failed; the image is then unchanged
};

ProcedureOutcome runProcedure(const ProcedureCall& call);

}  // namespace ondamere::gimp
