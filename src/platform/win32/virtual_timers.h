// SPDX-License-Identifier: MIT
#pragma once
// Timers of scripted runs (message_queue.cpp): while the virtual clock runs, setTimer notes a timer
// instead of starting the system's, and the script player posts its messages when they are due.

namespace ondamere::platform {

// Posts a timer message for each noted timer that is due by the virtual clock; true when it did.
bool postDueTimers();

}  // namespace ondamere::platform
