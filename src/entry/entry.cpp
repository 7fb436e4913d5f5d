// SPDX-License-Identifier: MIT
// The module's exported entry and its load-time entry. This file is the plug-in module's own; the
// rest of the entry lives in the host library, where tests reach it.
#include "entry/entry_dispatch.h"
#include "entry/entry_state.h"
#include "host/plugin_entry.h"

#if ONDAMERE_WITH_DIALOG
#include "ui/dialogs/main_dialog.h"
#endif

namespace {
#if ONDAMERE_WITH_DIALOG
constexpr ondamere::host::MainDialog kMainDialog = &ondamere::runMainDialog;
#else
// A build without the window backend: a request for the dialog ends as a dialog that cannot be run.
constexpr ondamere::host::MainDialog kMainDialog = nullptr;
#endif
}  // namespace

extern "C" void ONDAMERE_HOST_CALL ENTRYPOINT(std::int16_t selector, void* block, std::intptr_t* /*data*/,
                                              std::int16_t* result) {
  const ondamere::host::OSErr answer = ondamere::host::handleSelector(selector, block, kMainDialog);
  if (result) *result = answer;
}

#if defined(_WIN32)
// Reason 1: the module is attached to a process. Declared here rather than through the system's
// headers; BOOL, HINSTANCE and DWORD are int, a pointer and a 32-bit unsigned.
extern "C" int __stdcall DllMain(void* instance, unsigned long reason, void* /*reserved*/) {
  if (reason == 1) ondamere::host::entryState().moduleInstance = static_cast<ondamere::platform::Module*>(instance);
  return 1;
}
#endif
