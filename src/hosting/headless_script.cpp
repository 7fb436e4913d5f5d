// SPDX-License-Identifier: MIT
#include "hosting/headless_script.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "host/own_host.h"
#include "hosting/chosen_preset.h"

namespace ondamere::hosting {
namespace {

std::optional<HeadlessScriptFiles> lent;
platform::HeadlessScript answer{};

const char* textOrNull(const std::optional<std::string>& text) { return text ? text->c_str() : nullptr; }

void ONDAMERE_HOST_CALL hostProc(std::int16_t selector, std::intptr_t* data) {
  if (answerChosenPreset(selector, data)) return;
  if (selector == host::kHostProcHeadlessScript && data && lent) *data = reinterpret_cast<std::intptr_t>(&answer);
}

std::optional<std::string> variable(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace

void lendHeadlessScript(const HeadlessScriptFiles& files) {
  lent = files;
  answer = {sizeof(platform::HeadlessScript), lent->path.c_str(), textOrNull(lent->shots),
            textOrNull(lent->transcript), textOrNull(lent->screen), lent->realClock ? 1 : 0};
}

host::HostProc headlessScriptHostProc() { return lent || chosenPresetLent() ? hostProc : nullptr; }

const platform::HeadlessScript* lentHeadlessScript() { return lent ? &answer : nullptr; }

std::optional<HeadlessScriptFiles> headlessScriptFromEnvironment() {
  std::optional<std::string> path = variable("ONDAMERE_SCRIPT");
  if (!path) return std::nullopt;
  HeadlessScriptFiles files;
  files.path = *path;
  files.shots = variable("ONDAMERE_SHOT_DIR");
  files.transcript = variable("ONDAMERE_TRANSCRIPT");
  files.screen = variable("ONDAMERE_SCREEN");
  files.realClock = variable("ONDAMERE_CLOCK") == std::optional<std::string>("real");
  return files;
}

}  // namespace ondamere::hosting
