#pragma once
// For tests: while on, createMemoryCanvas fails (returns null) as CreateCompatibleDC does when the
// system is out of resources. Portable backend only.

namespace ondamere::platform {

void setMemoryCanvasFailure(bool on);

}  // namespace ondamere::platform
