// SPDX-License-Identifier: MIT
#pragma once
// The script player's pictures as 8-bit RGBA PNG files, through the Windows Imaging Component
// (a system library): written to a temporary file and renamed, so a failed write leaves nothing.
#include <string>

#include "platform/win32/player/script_player.h"

namespace ondamere::platform {

bool writePicturePng(const std::string& path, const ScriptPicture& picture);

}  // namespace ondamere::platform
