// SPDX-License-Identifier: MIT
#pragma once
// GIMP's colour selection as the host's colour picker, which the module's dialog asks for.

namespace ondamere::gimp {

// From now on the host's colour picker shows GIMP's colour selection. Only where there is a
// display to show it on; elsewhere (batch mode, a scripted dialog) every request is cancelled.
void offerColourSelection();

}  // namespace ondamere::gimp
