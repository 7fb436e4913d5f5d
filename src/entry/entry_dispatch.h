// SPDX-License-Identifier: MIT
#pragma once
// Everything ENTRYPOINT does, behind the exported function.
#include <cstdint>

#include "host/host_types.h"
#include "entry/main_dialog.h"

namespace ondamere::host {

// Handles one selector for the block the host passed and returns the result for `*result`.
// Nothing thrown inside leaves it: an allocation failure, or any other, is kResultOutOfMemory,
// with the host's rectangles as they were.
OSErr handleSelector(std::int16_t selector, void* block, MainDialog dialog) noexcept;

}  // namespace ondamere::host
