// SPDX-License-Identifier: MIT
// The Windows module's side of the script seam: its clock, timers, boxes and shell lent to a
// player, and the attached host told about each outermost modal dialog (dialogs.cpp).
#include "platform/script_seam.h"

#include <string>

#include "platform/clock.h"
#include "platform/message_box.h"
#include "platform/shell.h"
#include "platform/virtual_clock.h"
#include "platform/win32/played_dialog.h"
#include "platform/win32/virtual_timers.h"

namespace ondamere::platform {
namespace {

const ScriptHost* attached = nullptr;
int dialogDepth = 0;

void divert(void* player, int (*box)(void*, const ScriptBox*), bool (*open)(void*, const char*)) {
  if (!box || !open) {
    setMessageBoxHandler({});
    setShellOpenHandler({});
    return;
  }
  setMessageBoxHandler([player, box](const MessageBoxRequest& request) {
    const ScriptBox asked{request.text.c_str(), request.caption.c_str(), int(request.icon), request.owner};
    return box(player, &asked);
  });
  setShellOpenHandler([player, open](std::string_view target) { return open(player, std::string(target).c_str()); });
}

std::uint32_t ticks() { return tickCount(); }

constexpr ScriptSeam kSeam{sizeof(ScriptSeam), setVirtualClock, advanceVirtualClock, ticks, postDueTimers, divert};

}  // namespace

const ScriptSeam& scriptSeam() { return kSeam; }

void attachScriptHost(const ScriptHost* host) {
  attached = host && host->size >= sizeof(ScriptHost) && host->dialogBegins && host->dialogEnds ? host : nullptr;
}

void attachHeadlessScript(const HeadlessScript*) {}  // the command's player plays instead

PlayedDialog::PlayedDialog() : host_(dialogDepth++ == 0 ? attached : nullptr) {
  if (host_) host_->dialogBegins(host_->context, &kSeam);
}

PlayedDialog::~PlayedDialog() {
  --dialogDepth;
  if (host_) host_->dialogEnds(host_->context);
}

}  // namespace ondamere::platform
