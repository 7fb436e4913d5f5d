// SPDX-License-Identifier: MIT
// A plug-in that hosts another, as plug-in managers do: its ENTRYPOINT hands the wrapped module
// (ONDAMERE_WRAPPED_MODULE) the host's own record, data slot and result pointer. Built in the
// ways managers differ:
//   ONDAMERE_FORWARD_PARAMETERS  1: the parameters selector is forwarded; 0: answered here, so the
//                                wrapped module renders without its dialog
//   ONDAMERE_LOAD_AT_ATTACH      1: the wrapped module is loaded while this one is (in DllMain);
//                                0: on the first call. It is freed when this one is.
//   ONDAMERE_CALL_ON_THREAD      1: each call runs on a thread of this plug-in with a large stack,
//                                the host's thread waiting and dispatching its messages meanwhile
#include <windows.h>

#include <cstdint>

#include "host/plugin_entry.h"

namespace {

using ondamere::host::PluginEntry;

HMODULE wrappedModule = nullptr;
PluginEntry wrappedEntry = nullptr;

void load() {
  if (wrappedModule) return;
  wrappedModule = LoadLibraryA(ONDAMERE_WRAPPED_MODULE);
  FARPROC symbol = wrappedModule ? GetProcAddress(wrappedModule, ondamere::host::kEntryName) : nullptr;
  wrappedEntry = reinterpret_cast<PluginEntry>(reinterpret_cast<void*>(symbol));
}

struct Call {
  std::int16_t selector;
  void* block;
  std::intptr_t* data;
  std::int16_t* result;
};

DWORD WINAPI callWrapped(void* argument) {
  const Call& call = *static_cast<const Call*>(argument);
  wrappedEntry(call.selector, call.block, call.data, call.result);
  return 0;
}

void callOnThread(Call& call) {
  HANDLE thread = CreateThread(nullptr, 8 << 20, callWrapped, &call, 0, nullptr);
  if (!thread) {
    callWrapped(&call);
    return;
  }
  while (MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_ALLINPUT) != WAIT_OBJECT_0) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&message);
  }
  CloseHandle(thread);
}

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE, DWORD reason, void*) {
  if (reason == DLL_PROCESS_ATTACH && ONDAMERE_LOAD_AT_ATTACH) load();
  if (reason == DLL_PROCESS_DETACH && wrappedModule) FreeLibrary(wrappedModule);
  return TRUE;
}

extern "C" void ONDAMERE_HOST_CALL ENTRYPOINT(std::int16_t selector, void* block, std::intptr_t* data,
                                              std::int16_t* result) {
  if (selector == static_cast<std::int16_t>(ondamere::host::Selector::Parameters) && !ONDAMERE_FORWARD_PARAMETERS) {
    if (result) *result = ondamere::host::kResultOk;
    return;
  }
  load();
  if (!wrappedEntry) {
    if (result) *result = ondamere::host::kResultOutOfMemory;
    return;
  }
  Call call{selector, block, data, result};
  if (ONDAMERE_CALL_ON_THREAD)
    callOnThread(call);
  else
    callWrapped(&call);
}
