// SPDX-License-Identifier: MIT
#include "entry/entry_state.h"

namespace ondamere::host {

EntryState& entryState() {
  static EntryState state;
  return state;
}

}  // namespace ondamere::host
