#include "platform/win32/environment_script.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/win32/picture_file.h"
#include "platform/win32/script_player.h"

namespace ondamere::platform {
namespace {
std::string variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}
}  // namespace

EnvironmentScript::EnvironmentScript() {
  const std::string path = variable("ONDAMERE_SCRIPT");
  if (path.empty() || ScriptPlayer::playing()) return;
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  std::string error;
  std::optional<std::vector<ScriptStep>> steps = parseScript(text.str(), &error);
  if (!file) error = "cannot read the script";
  if (!steps || !file) {
    std::fprintf(stderr, "ondamere: %s: %s\n", path.c_str(), error.c_str());
    steps.emplace();  // the dialog still opens, and is cancelled
  }
  if (!variable("ONDAMERE_SCREEN").empty())
    std::fprintf(stderr, "ondamere: the screen is the system's under Windows; --screen is passed over\n");
  ScriptPlayer::Options options;
  options.virtualClock = variable("ONDAMERE_CLOCK") != "real";
  const std::string shots = variable("ONDAMERE_SHOT_DIR");
  options.savePicture = [shots](const std::string& name, const ScriptPicture& picture) {
    return writePicturePng((shots.empty() ? name : shots + "\\" + name) + ".png", picture);
  };
  if (const std::string log = variable("ONDAMERE_TRANSCRIPT"); !log.empty()) {
    auto out = std::make_shared<std::ofstream>(log, std::ios::app);
    options.transcript = [out](const std::string& line) { *out << line << '\n' << std::flush; };
  }
  player_ = std::make_unique<ScriptPlayer>(std::move(*steps), std::move(options));
}

EnvironmentScript::~EnvironmentScript() {
  if (!player_) return;
  for (const std::string& problem : player_->problems()) std::fprintf(stderr, "ondamere: %s\n", problem.c_str());
}

}  // namespace ondamere::platform
