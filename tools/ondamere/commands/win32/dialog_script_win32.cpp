// SPDX-License-Identifier: MIT
// The Windows module's dialogs played by our own script player: our host procedure lends the
// module a script host, which starts a player when the module's outermost modal dialog begins
// and ends it with that dialog.
#include "commands/dialog_script.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "host/own_host.h"
#include "hosting/own_host_procedure.h"
#include "platform/script_seam.h"
#include "platform/win32/player/picture_file.h"
#include "platform/win32/player/script_player.h"

namespace ondamere::cli {
namespace {

using platform::ScriptPlayer;

std::optional<DialogScript> chosen;
std::vector<std::unique_ptr<ScriptPlayer>> players;  // one for each dialog begun; null: none made

std::unique_ptr<ScriptPlayer> startPlayer(const DialogScript& script, const platform::ScriptSeam& seam) {
  std::ifstream file(script.path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  std::string error;
  std::optional<std::vector<platform::ScriptStep>> steps = platform::parseScript(text.str(), &error);
  if (!file) error = "cannot read the script";
  if (!steps || !file) {
    std::fprintf(stderr, "ondamere: %s: %s\n", script.path.c_str(), error.c_str());
    steps.emplace();  // the dialog still opens, and is cancelled
  }
  if (script.screen) std::fprintf(stderr, "ondamere: the screen is the system's under Windows; --screen is passed over\n");
  ScriptPlayer::Options options;
  options.virtualClock = !script.realClock;
  const std::string shots = script.shots.value_or("");
  options.savePicture = [shots](const std::string& name, const platform::ScriptPicture& picture) {
    return platform::writePicturePng((shots.empty() ? name : shots + "\\" + name) + ".png", picture);
  };
  if (script.transcript) {
    auto out = std::make_shared<std::ofstream>(*script.transcript, std::ios::app);
    options.transcript = [out](const std::string& line) { *out << line << '\n' << std::flush; };
  }
  return std::make_unique<ScriptPlayer>(seam, std::move(*steps), std::move(options));
}

void dialogBegins(void*, const platform::ScriptSeam* seam) {
  const bool play = chosen && seam && seam->size >= sizeof(platform::ScriptSeam) && !ScriptPlayer::playing();
  players.push_back(play ? startPlayer(*chosen, *seam) : nullptr);
}

void dialogEnds(void*) {
  if (players.empty()) return;
  if (const auto& player = players.back())
    for (const std::string& problem : player->problems()) std::fprintf(stderr, "ondamere: %s\n", problem.c_str());
  players.pop_back();
}

const platform::ScriptHost kScriptHost{sizeof(platform::ScriptHost), nullptr, dialogBegins, dialogEnds};

void ONDAMERE_HOST_CALL hostProc(std::int16_t selector, std::intptr_t* data) {
  if (selector == host::kHostProcScriptHost && data && chosen) *data = reinterpret_cast<std::intptr_t>(&kScriptHost);
  else hosting::ownHostProcedure()(selector, data);  // what every run of ours lends
}

}  // namespace

void playDialogScript(const DialogScript& script) { chosen = script; }

host::HostProc ownHostProc() { return hostProc; }

}  // namespace ondamere::cli
