// SPDX-License-Identifier: MIT
#pragma once
// Ctrl-C and SIGTERM while a window is open: SDL's own handler closes the dialog (as cancelled),
// and a handler the host installed before is called too, so that the host can tell an interrupt
// from a cancel. Without a host handler SDL's handler stands alone, as SDL installs it.
namespace ondamere::platform {

// Runs `init` (which starts SDL's events) with the relay in place.
void initWithSignalRelay(bool (*init)());
// Puts the host's handlers back (before SDL quits and before the module may be unloaded).
void endSignalRelay();

}  // namespace ondamere::platform
