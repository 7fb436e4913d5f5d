// The shell's open verb on Linux: `xdg-open TARGET`, started directly with posix_spawnp (no shell
// parses the target) and not waited for: it may run as long as the program it starts. Finished
// openers are reaped at the next call.
// Implements: systemShellOpen.
#include "platform/shell_backend.h"

#include <spawn.h>
#include <sys/wait.h>

#include <string>
#include <vector>

extern char** environ;

namespace ondamere::platform {
namespace {
bool spawnOpener(std::string_view target) {
  if (target.empty()) return false;
  std::string program = "xdg-open";
  std::string argument(target);
  char* argv[] = {program.data(), argument.data(), nullptr};
  static std::vector<pid_t> started;
  std::erase_if(started, [](pid_t p) { return waitpid(p, nullptr, WNOHANG) != 0; });
  pid_t pid = 0;
  if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return false;
  started.push_back(pid);
  return true;
}
}  // namespace

bool systemShellOpen(std::string_view target) { return spawnOpener(target); }

}  // namespace ondamere::platform
