// SPDX-License-Identifier: MIT
// The system's colour dialog (ChooseColorA), modal to the request's owner or else to the active
// window, opened on the starting colour with the custom colours of this process's earlier choices.
#include <windows.h>
#include <commdlg.h>

#include "platform/colour_chooser_backend.h"

namespace ondamere::platform {

bool systemColourChooserStandsAlone() { return true; }

std::optional<ColourComponents> showSystemColourChooser(const ColourChooserRequest& request) {
  static COLORREF custom[16] = {};
  CHOOSECOLORA chooser{};
  chooser.lStructSize = sizeof chooser;
  chooser.hwndOwner = request.owner ? reinterpret_cast<HWND>(request.owner) : GetActiveWindow();
  chooser.rgbResult = RGB(request.initial[0], request.initial[1], request.initial[2]);
  chooser.lpCustColors = custom;
  chooser.Flags = CC_RGBINIT | CC_FULLOPEN;
  if (!ChooseColorA(&chooser)) return std::nullopt;
  return ColourComponents{GetRValue(chooser.rgbResult), GetGValue(chooser.rgbResult), GetBValue(chooser.rgbResult)};
}

}  // namespace ondamere::platform
