// SPDX-License-Identifier: MIT
// Which front end the portable window system talks to.
#include "platform/portable/front_end.h"

#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "platform/checkpoint.h"
#include "platform/portable/headless_front_end.h"
#include "platform/script_seam.h"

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

// The headless front end that plays `script`, which our own host lent (script_seam.h).
std::unique_ptr<FrontEnd> fromScript(const HeadlessScript& script) {
  const char* path = script.path ? script.path : "";
  const auto text = readWholeFile(path);
  std::string error = "cannot read the script";
  auto steps = text ? parseScript(*text, &error) : std::nullopt;
  if (!steps) std::fprintf(stderr, "ondamere: %s: %s\n", path, error.c_str());
  HeadlessFrontEnd::Options options;
  if (script.shotDirectory && *script.shotDirectory) options.shotDirectory = script.shotDirectory;
  options.virtualClock = script.realClock == 0;
  if (const auto stop = script.stopRequested) options.stopRequested = [stop] { return stop() != 0; };
  if (script.screen && *script.screen) {
    int width = 0, height = 0;
    if (std::sscanf(script.screen, "%dx%d", &width, &height) == 2 && width > 0 && height > 0)
      options.screen = {width, height};
  }
  if (script.transcript && *script.transcript) {
    auto out = std::make_shared<std::ofstream>(script.transcript, std::ios::app);
    options.transcript = [out](const std::string& line) { *out << line << '\n' << std::flush; };
  }
  return std::make_unique<HeadlessFrontEnd>(steps.value_or(std::vector<ScriptStep>{}), std::move(options));
}

// Without a script: the interactive front end when one opens, else a headless one that cancels.
std::unique_ptr<FrontEnd> chosen() {
  if (interactiveMaker())
    if (auto frontEnd = interactiveMaker()()) return frontEnd;
  HeadlessFrontEnd::Options quiet;
  quiet.virtualClock = false;
  quiet.transcript = [](const std::string& line) { std::fprintf(stderr, "ondamere: %s\n", line.c_str()); };
  return std::make_unique<HeadlessFrontEnd>(std::vector<ScriptStep>{}, std::move(quiet));
}

// While a script is attached: the front end it replaced, and the one made from it.
struct Attached {
  std::unique_ptr<FrontEnd> previous;
  const FrontEnd* made = nullptr;
};

Attached& attached() {
  static Attached state;
  return state;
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
    installed() = chosen();
    installed()->activate();
  }
  return *installed();
}

FrontEnd* installedFrontEnd() { return installed().get(); }

void passCheckpoint() { frontEnd().atCheckpoint(); }
void passCompleted() { frontEnd().atPassCompleted(); }

void attachHeadlessScript(const HeadlessScript* script) {
  Attached& state = attached();
  if (state.made) {  // the front end made from the last script goes; the one it replaced returns
    std::unique_ptr<FrontEnd> previous = std::move(state.previous);
    if (installed().get() == state.made) installFrontEnd(std::move(previous));
    state.made = nullptr;
  }
  if (!script || script->size < sizeof(HeadlessScript)) return;
  std::unique_ptr<FrontEnd> made = fromScript(*script);
  state.made = made.get();
  state.previous = installFrontEnd(std::move(made));
}

void registerInteractiveFrontEnd(std::function<std::unique_ptr<FrontEnd>()> maker) {
  interactiveMaker() = std::move(maker);
}

}  // namespace ondamere::platform
