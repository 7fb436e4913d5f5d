// SPDX-License-Identifier: MIT
#include "hosting/headless_script.h"

#include <cstdlib>
#include <string_view>


namespace ondamere::hosting {
namespace {

std::optional<HeadlessScriptFiles> lent;
platform::HeadlessScript answer{};

const char* textOrNull(const std::optional<std::string>& text) { return text ? text->c_str() : nullptr; }

std::optional<std::string> variable(const char* name) {
  const char* value = std::getenv(name);
  return value && *value ? std::optional<std::string>(value) : std::nullopt;
}

}  // namespace

void lendHeadlessScript(const HeadlessScriptFiles& files) {
  lent = files;
  answer = {sizeof(platform::HeadlessScript), lent->path.c_str(), textOrNull(lent->shots),
            textOrNull(lent->transcript), textOrNull(lent->screen), lent->realClock ? 1 : 0,
            lent->stopRequested};
}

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
