// SPDX-License-Identifier: MIT
#pragma once
// Ctrl-C, SIGTERM and SIGHUP while the command runs: each is noted, the filter is asked to stop,
// nothing is written or stored, and the run unwinds, removing its temporaries; a repeated signal
// is noted again and does not end the process midway. A closed pipe (SIGPIPE) and a file over
// the size limit (SIGXFSZ) are ignored so that the failed write reports them.
namespace ondamere::cli {

void catchInterrupt();
bool interrupted();
// The exit status of an interrupted run: 128 + the first signal's number (130 for Ctrl-C).
int interruptStatus();

}  // namespace ondamere::cli
