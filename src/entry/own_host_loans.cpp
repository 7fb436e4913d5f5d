// SPDX-License-Identifier: MIT
#include "entry/own_host_loans.h"

#include "host/filter_record.h"
#include "host/own_host.h"
#include "platform/run_settings.h"
#include "platform/script_seam.h"

namespace ondamere::host {

std::string chosenPresetOf(const FilterRecord& record) {
  std::intptr_t shown = 0;
  if (record.hostSig == kOwnHostSignature && record.hostProc) record.hostProc(kHostProcChosenPreset, &shown);
  return shown ? std::string(reinterpret_cast<const char*>(shown)) : std::string();
}

OwnHostLoans::OwnHostLoans(const FilterRecord& record) {
  std::intptr_t host = 0, script = 0, runFile = 0;
  if (record.hostSig == kOwnHostSignature && record.hostProc) {
    record.hostProc(kHostProcScriptHost, &host);
    record.hostProc(kHostProcHeadlessScript, &script);
    record.hostProc(kHostProcRunSettings, &runFile);
  }
  platform::attachRunSettings(reinterpret_cast<const char*>(runFile));
  platform::attachScriptHost(reinterpret_cast<const platform::ScriptHost*>(host));
  platform::attachHeadlessScript(reinterpret_cast<const platform::HeadlessScript*>(script));
}

OwnHostLoans::~OwnHostLoans() {
  platform::attachHeadlessScript(nullptr);
  platform::attachScriptHost(nullptr);
  platform::attachRunSettings(nullptr);
}

}  // namespace ondamere::host
