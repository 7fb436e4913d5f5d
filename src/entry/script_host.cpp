#include "entry/script_host.h"

#include "host/filter_record.h"
#include "host/own_host.h"
#include "platform/script_seam.h"

namespace ondamere::host {

AttachedScriptHost::AttachedScriptHost(const FilterRecord& record) {
  std::intptr_t answer = 0;
  if (record.hostSig == kOwnHostSignature && record.hostProc) record.hostProc(kHostProcScriptHost, &answer);
  platform::attachScriptHost(reinterpret_cast<const platform::ScriptHost*>(answer));
}

AttachedScriptHost::~AttachedScriptHost() { platform::attachScriptHost(nullptr); }

}  // namespace ondamere::host
