// SPDX-License-Identifier: MIT
#pragma once
// The continue selector: the whole filter run of one host call.
#include "entry/entry_state.h"
#include "host/filter_record.h"
#include "entry/main_dialog.h"

namespace ondamere::host {

// Makes the run (whose preset library loads "Last Used") and the render engine, runs the dialog when
// the parameters selector asked for it (`dialog` null: it cannot be run), renders the final pass,
// empties the host's rectangles after success, and lets the library save "Last Used" then.
// The result is left in state.entryResult.
void continueFilter(FilterRecord& record, EntryState& state, MainDialog dialog);

}  // namespace ondamere::host
