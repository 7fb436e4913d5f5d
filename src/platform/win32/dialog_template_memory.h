// SPDX-License-Identifier: MIT
#pragma once
// A dialog template in the system's in-memory layout (DLGTEMPLATE and its DLGITEMTEMPLATEs), for
// DialogBoxIndirectParamA and CreateDialogIndirectParamA. Text is single-byte, taken as Latin-1.
#include <cstdint>
#include <vector>

#include "platform/dialog_template.h"

namespace ondamere::platform {

// WORDs, as the system reads them; the first must lie on a 4-byte boundary (a vector's data does).
std::vector<std::uint16_t> inMemoryTemplate(const DialogTemplate& dialog);

}  // namespace ondamere::platform
