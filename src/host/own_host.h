// SPDX-License-Identifier: MIT
#pragma once
// What our own hosts add to the plug-in interface: their signature in the record's hostSig, and
// the requests their host procedure answers: the script host that plays into the module's
// dialogs, the portable module's headless script (platform/script_seam.h) and the run's settings
// file (platform/run_settings.h). Another host is never asked.
#include <cstdint>

#include "host/host_types.h"

namespace ondamere::host {

inline constexpr OSType kOwnHostSignature = 0x4F4D4448;  // "OMDH"
// hostProc(kHostProcScriptHost, &data): data becomes a const platform::ScriptHost*, or stays 0.
inline constexpr std::int16_t kHostProcScriptHost = 0x5350;  // "SP"
// hostProc(kHostProcHeadlessScript, &data): data becomes a const platform::HeadlessScript*, or stays 0.
inline constexpr std::int16_t kHostProcHeadlessScript = 0x5348;  // "SH"
// hostProc(kHostProcRunSettings, &data): data becomes the run's file as a const char* path, or stays 0.
inline constexpr std::int16_t kHostProcRunSettings = 0x5253;  // "RS"
// hostProc(kHostProcChosenPreset, &data): data becomes a const char*, the preset box's text of the
// stored preset the run starts from unchanged (the dialog shows it instead of ">Last Used"), or stays 0.
inline constexpr std::int16_t kHostProcChosenPreset = 0x4350;  // "CP"

}  // namespace ondamere::host
