// SPDX-License-Identifier: MIT
// The module on Windows: the DLL (or program) holding this code.
// Implements: thisModule, moduleFileName.
#include "platform/module.h"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace ondamere::platform {

Module* thisModule() {
  static const HMODULE module = [] {
    HMODULE m = nullptr;
    GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
                       reinterpret_cast<LPCSTR>(&thisModule), &m);
    return m;
  }();
  return reinterpret_cast<Module*>(module);
}

std::string moduleFileName(Module* module, std::size_t limit) {
  std::vector<char> path(limit + 1);
  DWORD length = GetModuleFileNameA(reinterpret_cast<HMODULE>(module), path.data(), static_cast<DWORD>(path.size()));
  return std::string(path.data(), std::min<std::size_t>(length, limit));
}

}  // namespace ondamere::platform
