// Which front end the portable window system talks to.
#include "platform/portable/front_end.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include "platform/portable/headless_front_end.h"

namespace ondamere::platform {
namespace {

std::unique_ptr<FrontEnd>& installed() {
  static std::unique_ptr<FrontEnd> frontEnd;
  return frontEnd;
}

std::function<std::unique_ptr<FrontEnd>()>& interactiveMaker() {
  static std::function<std::unique_ptr<FrontEnd>()> maker;
  return maker;
}

std::unique_ptr<FrontEnd> fromEnvironment() {
  if (const char* path = std::getenv("ONDAMERE_SCRIPT"); path && *path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    std::string error;
    auto steps = file ? parseScript(text.str(), &error) : std::nullopt;
    if (!file) error = "cannot read the script";
    if (!steps) std::fprintf(stderr, "ondamere: %s: %s\n", path, error.c_str());
    HeadlessFrontEnd::Options options;
    if (const char* dir = std::getenv("ONDAMERE_SHOT_DIR"); dir && *dir) options.shotDirectory = dir;
    if (const char* log = std::getenv("ONDAMERE_TRANSCRIPT"); log && *log) {
      auto out = std::make_shared<std::ofstream>(log, std::ios::app);
      options.transcript = [out](const std::string& line) { *out << line << '\n' << std::flush; };
    }
    return std::make_unique<HeadlessFrontEnd>(steps.value_or(std::vector<ScriptStep>{}), std::move(options));
  }
  if (interactiveMaker())
    if (auto frontEnd = interactiveMaker()()) return frontEnd;
  HeadlessFrontEnd::Options quiet;
  quiet.virtualClock = false;
  quiet.transcript = [](const std::string& line) { std::fprintf(stderr, "ondamere: %s\n", line.c_str()); };
  return std::make_unique<HeadlessFrontEnd>(std::vector<ScriptStep>{}, std::move(quiet));
}

}  // namespace

std::unique_ptr<FrontEnd> installFrontEnd(std::unique_ptr<FrontEnd> frontEnd) {
  std::unique_ptr<FrontEnd> old = std::move(installed());
  if (old) old->deactivate();
  installed() = std::move(frontEnd);
  if (installed()) installed()->activate();
  return old;
}

FrontEnd& frontEnd() {
  if (!installed()) {
    installed() = fromEnvironment();
    installed()->activate();
  }
  return *installed();
}

void registerInteractiveFrontEnd(std::function<std::unique_ptr<FrontEnd>()> maker) {
  interactiveMaker() = std::move(maker);
}

}  // namespace ondamere::platform
