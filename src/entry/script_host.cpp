// SPDX-License-Identifier: MIT
#include "entry/script_host.h"

#include "host/filter_record.h"
#include "host/own_host.h"
#include "platform/script_seam.h"

namespace ondamere::host {

std::string chosenPresetOf(const FilterRecord& record) {
  std::intptr_t shown = 0;
  if (record.hostSig == kOwnHostSignature && record.hostProc) record.hostProc(kHostProcChosenPreset, &shown);
  return shown ? std::string(reinterpret_cast<const char*>(shown)) : std::string();
}

AttachedScriptHost::AttachedScriptHost(const FilterRecord& record) {
  std::intptr_t host = 0, script = 0;
  if (record.hostSig == kOwnHostSignature && record.hostProc) {
    record.hostProc(kHostProcScriptHost, &host);
    record.hostProc(kHostProcHeadlessScript, &script);
  }
  platform::attachScriptHost(reinterpret_cast<const platform::ScriptHost*>(host));
  platform::attachHeadlessScript(reinterpret_cast<const platform::HeadlessScript*>(script));
}

AttachedScriptHost::~AttachedScriptHost() {
  platform::attachHeadlessScript(nullptr);
  platform::attachScriptHost(nullptr);
}

}  // namespace ondamere::host
