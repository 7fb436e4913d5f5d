// SPDX-License-Identifier: MIT
// What the page supplies to the portable backend in the browser: the clock, message boxes, the
// opener and the module's name. The page's script (web/) defines the Module.page functions.
// Implements: systemTickCount, systemSleep, showSystemMessageBox, systemShellOpen, thisModule,
// moduleFileName, writePng, readPng.
#include <emscripten.h>

#include <string>

#include "platform/clock_backend.h"
#include "platform/message_box_backend.h"
#include "platform/module.h"
#include "platform/portable/bitmap_file.h"
#include "platform/shell_backend.h"

namespace {

EM_JS(int, pageMessageBox, (const char* text, const char* caption, int icon), {
  return Module.page.messageBox(UTF8ToString(text), UTF8ToString(caption), icon);
});

EM_JS(int, pageOpen, (const char* target), { return Module.page.open(UTF8ToString(target)) ? 1 : 0; });

}  // namespace

namespace ondamere::platform {

std::uint32_t systemTickCount() { return static_cast<std::uint32_t>(static_cast<std::uint64_t>(emscripten_get_now())); }

// The page keeps running while the dialog waits.
void systemSleep(std::uint32_t ms) { emscripten_sleep(ms); }

int showSystemMessageBox(const MessageBoxRequest& request) {
  return pageMessageBox(request.text.c_str(), request.caption.c_str(), static_cast<int>(request.icon));
}

// The help page lies beside the page, as it lies beside the module elsewhere.
bool systemShellOpen(std::string_view target) { return !target.empty() && pageOpen(std::string(target).c_str()); }

Module* thisModule() {
  static int anchor = 0;
  return reinterpret_cast<Module*>(&anchor);
}

std::string moduleFileName(Module*, std::size_t limit) { return std::string("ondamere.wasm").substr(0, limit); }

// Pictures leave the browser through the page, never as files.
bool writePng(const std::string&, const Image&) { return false; }
std::optional<Image> readPng(const std::string&) { return std::nullopt; }

}  // namespace ondamere::platform
