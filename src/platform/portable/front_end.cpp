// Which front end the portable window system talks to.
#include "platform/portable/front_end.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/checkpoint.h"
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

// The whole file, or nothing when it cannot be opened or read (a folder opens but reads nothing).
std::optional<std::string> readWholeFile(const char* path) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path, "rb"), &std::fclose);
  if (!file) return std::nullopt;
  std::string text;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;) text.append(buffer, n);
  if (std::ferror(file.get())) return std::nullopt;
  return text;
}

std::unique_ptr<FrontEnd> fromEnvironment() {
  if (const char* path = std::getenv("ONDAMERE_SCRIPT"); path && *path) {
    const auto text = readWholeFile(path);
    std::string error = "cannot read the script";
    auto steps = text ? parseScript(*text, &error) : std::nullopt;
    if (!steps) std::fprintf(stderr, "ondamere: %s: %s\n", path, error.c_str());
    HeadlessFrontEnd::Options options;
    if (const char* dir = std::getenv("ONDAMERE_SHOT_DIR"); dir && *dir) options.shotDirectory = dir;
    if (const char* clock = std::getenv("ONDAMERE_CLOCK"); clock && std::string_view(clock) == "real")
      options.virtualClock = false;
    if (const char* screen = std::getenv("ONDAMERE_SCREEN"); screen && *screen) {
      int width = 0, height = 0;
      if (std::sscanf(screen, "%dx%d", &width, &height) == 2 && width > 0 && height > 0) options.screen = {width, height};
    }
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

FrontEnd* installedFrontEnd() { return installed().get(); }

void passCheckpoint() { frontEnd().atCheckpoint(); }
void passCompleted() { frontEnd().atPassCompleted(); }

void registerInteractiveFrontEnd(std::function<std::unique_ptr<FrontEnd>()> maker) {
  interactiveMaker() = std::move(maker);
}

}  // namespace ondamere::platform
