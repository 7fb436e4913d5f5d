// SPDX-License-Identifier: MIT
#pragma once
// The loaded module (the plug-in, or the program that contains this code): where bitmaps,
// cursors and dialog templates come from, and its file name.
#include <string>

namespace ondamere::platform {

struct Module;  // opaque: HINSTANCE on Windows

Module* thisModule();

// The module's full path (GetModuleFileNameA), at most `limit` characters; "" when unknown.
std::string moduleFileName(Module* module, std::size_t limit = 400);

}  // namespace ondamere::platform
