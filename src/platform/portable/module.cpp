// SPDX-License-Identifier: MIT
// The module on Linux: the shared object (or program) holding this code, found with dladdr.
// Implements: thisModule, moduleFileName.
#include "platform/module.h"

#include <dlfcn.h>

namespace ondamere::platform {

Module* thisModule() {
  static int anchor = 0;
  return reinterpret_cast<Module*>(&anchor);
}

std::string moduleFileName(Module*, std::size_t limit) {
  Dl_info info{};
  if (dladdr(reinterpret_cast<const void*>(&thisModule), &info) == 0 || !info.dli_fname) return {};
  std::string path(info.dli_fname);
  if (path.size() > limit) path.resize(limit);
  return path;
}

}  // namespace ondamere::platform
