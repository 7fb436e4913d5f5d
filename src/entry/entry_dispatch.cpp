// SPDX-License-Identifier: MIT
#include "entry/entry_dispatch.h"

#include "entry/continue_filter.h"
#include "entry/entry_state.h"
#include "host/filter_record.h"
#include "entry/own_host_loans.h"
#include "entry/start_request.h"
#include "platform/module.h"

namespace ondamere::host {
namespace {

void dispatch(Selector selector, FilterRecord* record, EntryState& state, MainDialog dialog) {
  switch (selector) {
    case Selector::Parameters:
      state.showDialog = 1;
      break;
    case Selector::Start:
      state.entryResult = record ? requestWholeImage(*record, state.planeCount) : kResultOutOfMemory;
      break;
    case Selector::Continue:
      if (record) {
        const OwnHostLoans loans(*record);
        continueFilter(*record, state, dialog);
      } else
        state.entryResult = kResultOutOfMemory;
      break;
    default:  // about (no box is shown), prepare and finish (no memory is reserved), unknown ones
      break;
  }
}

}  // namespace

OSErr handleSelector(std::int16_t selector, void* block, MainDialog dialog) noexcept {
  EntryState& state = entryState();
  state.entryResult = kResultOk;
  // Where no load-time entry stored the module (a Linux module), it is found on the first call.
  if (!state.moduleInstance) state.moduleInstance = platform::thisModule();
  // For selector 0 the block is an AboutRecord, which is only read for its window: nothing here.
  auto* record = selector == static_cast<std::int16_t>(Selector::About) ? nullptr : static_cast<FilterRecord*>(block);
  Rect inRect{}, outRect{}, maskRect{};
  if (record) {
    inRect = record->inRect;
    outRect = record->outRect;
    maskRect = record->maskRect;
  }
  try {
    dispatch(static_cast<Selector>(selector), record, state, dialog);
  } catch (...) {
    if (record) {
      record->inRect = inRect;
      record->outRect = outRect;
      record->maskRect = maskRect;
    }
    state.entryResult = kResultOutOfMemory;
  }
  return state.entryResult;
}

}  // namespace ondamere::host
