// SPDX-License-Identifier: MIT
// ondamere: applies the Ondamere filter plug-in to picture files and manages its presets.
#include <cstdio>
#include <new>
#include <string>
#include <vector>

#include "commands/commands.h"
#include "commands/environment_help.h"
#include "commands/exit_status.h"
#include "hosting/hosting_error.h"
#include "ondamere_version.h"
#include "system/interrupt.h"

namespace ondamere::cli {
namespace {

constexpr const char* kUsage =
    "Usage: ondamere COMMAND [OPTIONS] [ARGUMENTS]\n"
    "Applies the Ondamere water-ripple filter plug-in to pictures, driving it as an image editor does.\n"
    "\n"
    "Commands:\n"
    "  apply IN OUT                apply the filter to the picture IN, write OUT\n"
    "  apply --out-dir DIR IN...   apply the filter to many pictures, write them into DIR\n"
    "  animate IN OUT              render the filter's moving water over IN, write OUT as an\n"
    "                              animation (.webp, .png, .gif, .mp4, .webm or a folder of\n"
    "                              frames)\n"
    "  edit IN [OUT]               open the filter's dialog over IN; OK writes OUT (or beside IN)\n"
    "  presets [list]              list the presets as the preset box shows them\n"
    "  presets show NAME           print a preset's parameters by name\n"
    "  presets export NAME FILE    write a preset's 64-byte record to FILE\n"
    "  presets import FILE NAME    store a 64-byte record as the user preset NAME\n"
    "\n"
    "Run `ondamere COMMAND --help` for the options of a command, `ondamere --version` for the version.\n"
    "\n"
    "Exit status:\n"
    "  0 success; 1 internal error; 2 bad command line; 3 input picture unreadable or unsupported;\n"
    "  4 output cannot be written; 5 plug-in module missing or not a plug-in; 6 unknown preset,\n"
    "  invalid record or parameter, or settings store failure; 7 bad mask; 8 the plug-in does not\n"
    "  support the picture (-1); 9 the plug-in ran out of memory (-108); 10 the plug-in cancelled\n"
    "  (-128) or the dialog was cancelled; 11 any other plug-in failure; 130 interrupted (Ctrl-C;\n"
    "  129 for SIGHUP, 143 for SIGTERM).\n";

ExitCode run(int argc, char** argv) {
  std::vector<std::string> words(argv + 1, argv + argc);
  if (words.empty()) {
    std::fputs(kUsage, stderr);
    return ExitCode::Usage;
  }
  std::string command = words.front();
  words.erase(words.begin());
  if (command == "-h" || command == "--help" || command == "help") {
    std::fputs(kUsage, stdout);
    printEnvironmentHelp("");
    return ExitCode::Ok;
  }
  if (command == "--version") {
    std::puts("ondamere " ONDAMERE_VERSION_TEXT);
    return ExitCode::Ok;
  }
  if (command == "apply") return applyCommand(std::move(words));
  if (command == "animate") return animateCommand(std::move(words));
  if (command == "edit") return editCommand(std::move(words));
  if (command == "presets") return presetsCommand(std::move(words));
  throw CommandError(ExitCode::Usage, "unknown command '" + command + "' (see `ondamere --help`)");
}

// A failure after a caught signal, such as a read it cut short ("Interrupted system call"), is
// the interruption itself.
int interruptedRun() {
  std::fputs("ondamere: interrupted; nothing written\n", stderr);
  return interruptStatus();
}

}  // namespace
}  // namespace ondamere::cli

int main(int argc, char** argv) {
  using namespace ondamere::cli;
  try {
    return static_cast<int>(run(argc, argv));
  } catch (const CommandError& e) {
    if (e.code() != ExitCode::Interrupted && interrupted()) return interruptedRun();
    std::fprintf(stderr, "ondamere: %s\n", e.what());
    return e.code() == ExitCode::Interrupted ? interruptStatus() : static_cast<int>(e.code());
  } catch (const ondamere::hosting::HostingError& e) {
    if (interrupted()) return interruptedRun();
    std::fprintf(stderr, "ondamere: %s\n", e.what());
    return static_cast<int>(exitCodeFor(e.failure()));
  } catch (const std::bad_alloc&) {
    std::fprintf(stderr, "ondamere: out of memory\n");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "ondamere: %s\n", e.what());
  }
  return static_cast<int>(ExitCode::Internal);
}
