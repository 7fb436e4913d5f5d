// SPDX-License-Identifier: MIT
#pragma once
// The module's one exported entry. For the about selector `block` is an AboutRecord, for every
// other selector a FilterRecord; `data` is the host's pointer-sized slot (neither read nor
// written); the result code is always written to `*result`.
#include <cstdint>

#include "host/host_types.h"

#if defined(_WIN32)
#define ONDAMERE_EXPORT __declspec(dllexport)
#else
#define ONDAMERE_EXPORT __attribute__((visibility("default")))
#endif

extern "C" ONDAMERE_EXPORT void ONDAMERE_HOST_CALL ENTRYPOINT(std::int16_t selector, void* block,
                                                              std::intptr_t* data, std::int16_t* result);

namespace ondamere::host {

// What a host looks up by the name "ENTRYPOINT".
using PluginEntry = void(ONDAMERE_HOST_CALL*)(std::int16_t selector, void* block, std::intptr_t* data,
                                             std::int16_t* result);
inline constexpr const char* kEntryName = "ENTRYPOINT";

}  // namespace ondamere::host
