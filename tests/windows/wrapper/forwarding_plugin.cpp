// SPDX-License-Identifier: MIT
// A plug-in that hosts another, as plug-in managers do: its ENTRYPOINT loads the wrapped module
// (ONDAMERE_WRAPPED_MODULE) on the first call and hands it the host's own record, data slot and
// result pointer. With ONDAMERE_FORWARD_PARAMETERS 0 it answers the parameters selector itself,
// so the wrapped module renders without its dialog.
#include <windows.h>

#include <cstdint>

#include "host/plugin_entry.h"

namespace {

ondamere::host::PluginEntry wrapped() {
  static ondamere::host::PluginEntry entry = [] {
    HMODULE module = LoadLibraryA(ONDAMERE_WRAPPED_MODULE);
    FARPROC symbol = module ? GetProcAddress(module, ondamere::host::kEntryName) : nullptr;
    return reinterpret_cast<ondamere::host::PluginEntry>(reinterpret_cast<void*>(symbol));
  }();
  return entry;
}

}  // namespace

extern "C" void ONDAMERE_HOST_CALL ENTRYPOINT(std::int16_t selector, void* block, std::intptr_t* data,
                                              std::int16_t* result) {
  const bool answerHere = selector == static_cast<std::int16_t>(ondamere::host::Selector::Parameters) &&
                          !ONDAMERE_FORWARD_PARAMETERS;
  ondamere::host::PluginEntry entry = answerHere ? nullptr : wrapped();
  if (entry)
    entry(selector, block, data, result);
  else if (result)
    *result = answerHere ? ondamere::host::kResultOk : ondamere::host::kResultOutOfMemory;
}
