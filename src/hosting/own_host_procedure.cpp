// SPDX-License-Identifier: MIT
#include "hosting/own_host_procedure.h"

#include <cstdint>

#include "host/own_host.h"
#include "hosting/chosen_preset.h"
#include "hosting/headless_script.h"
#include "hosting/run_settings.h"

namespace ondamere::hosting {
namespace {

void ONDAMERE_HOST_CALL answer(std::int16_t selector, std::intptr_t* data) {
  if (!data) return;
  const void* lent = selector == host::kHostProcHeadlessScript ? static_cast<const void*>(lentHeadlessScript())
                     : selector == host::kHostProcRunSettings  ? static_cast<const void*>(lentRunFile())
                     : selector == host::kHostProcChosenPreset ? static_cast<const void*>(lentChosenPreset())
                                                               : nullptr;
  if (lent) *data = reinterpret_cast<std::intptr_t>(lent);
}

}  // namespace

host::HostProc ownHostProcedure() { return answer; }

}  // namespace ondamere::hosting
