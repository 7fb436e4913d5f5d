#pragma once
// The scripted run that the `ondamere` command asks for through the environment, as on Linux:
// ONDAMERE_SCRIPT names the script, ONDAMERE_SHOT_DIR where `shot NAME` saves NAME.png, and
// ONDAMERE_TRANSCRIPT the file that records message boxes, opened links and pictures. It plays
// while the outermost dialog runs; without ONDAMERE_SCRIPT, or while a player already plays,
// nothing happens.
#include <memory>

namespace ondamere::platform {

class ScriptPlayer;

class EnvironmentScript {
 public:
  EnvironmentScript();
  ~EnvironmentScript();
  EnvironmentScript(const EnvironmentScript&) = delete;
  EnvironmentScript& operator=(const EnvironmentScript&) = delete;

 private:
  std::unique_ptr<ScriptPlayer> player_;
};

}  // namespace ondamere::platform
