// SPDX-License-Identifier: MIT
// The shell's open verb on Linux: `xdg-open TARGET`, started directly with posix_spawnp (no shell
// parses the target), its output kept off ours. It is waited for a moment, so that a failure
// (no opener, no browser) is said once in one line; one still running after that goes on (it may
// run as long as the program it starts) and is reaped at the next call or when the module ends.
// Implements: systemShellOpen.
#include "platform/shell_backend.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>

#include <cstdio>
#include <string>
#include <vector>

extern char** environ;

namespace ondamere::platform {
namespace {

constexpr int kWaitMilliseconds = 1500;

struct Openers {
  std::vector<pid_t> running;
  bool failureSaid = false;
  void reapFinished() {
    std::erase_if(running, [](pid_t p) { return waitpid(p, nullptr, WNOHANG) != 0; });
  }
  ~Openers() { reapFinished(); }
};

Openers& openers() {
  static Openers o;
  return o;
}

void sayFailure(std::string_view target, const std::string& why) {
  if (openers().failureSaid) return;
  openers().failureSaid = true;
  std::fprintf(stderr, "ondamere: could not open %.*s (%s)\n", static_cast<int>(target.size()), target.data(),
               why.c_str());
}

// The opener's exit status when it ends within the wait, or -1 while it runs on.
int waitAMoment(pid_t pid) {
  for (int waited = 0; waited < kWaitMilliseconds; waited += 20) {
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
    const timespec pause{0, 20 * 1000 * 1000};
    nanosleep(&pause, nullptr);
  }
  return -1;
}

bool spawnOpener(std::string_view target) {
  if (target.empty()) return false;
  openers().reapFinished();
  std::string program = "xdg-open";
  std::string argument(target);
  char* argv[] = {program.data(), argument.data(), nullptr};
  posix_spawn_file_actions_t quiet;
  posix_spawn_file_actions_init(&quiet);
  for (int fd : {0, 1, 2}) posix_spawn_file_actions_addopen(&quiet, fd, "/dev/null", fd == 0 ? O_RDONLY : O_WRONLY, 0);
  pid_t pid = 0;
  const int error = posix_spawnp(&pid, program.c_str(), &quiet, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&quiet);
  if (error != 0) {
    sayFailure(target, program + " cannot be started");
    return false;
  }
  const int status = waitAMoment(pid);
  if (status < 0) {
    openers().running.push_back(pid);
    return true;
  }
  // posix_spawnp reports a missing program as the child's status 127.
  if (status != 0) sayFailure(target, status == 127 ? program + " is not installed" : "no program to open it: " + program + " ended with status " + std::to_string(status));
  return status == 0;
}

}  // namespace

bool systemShellOpen(std::string_view target) { return spawnOpener(target); }

}  // namespace ondamere::platform
