// SPDX-License-Identifier: MIT
// The help link's opener on Linux: its output stays off ours, it is reaped, and a failure is said
// once in one line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "platform/shell_backend.h"
#include "presets/temp_settings.h"
#include "tools/temp_dir.h"

namespace ondamere::platform {
namespace {

TEST(ShellOpener, AFailingOpenerIsQuietReapedAndSaidOnce) {
  test::TempDir bin;
  {
    std::ofstream opener(bin.file("xdg-open"));
    opener << "#!/bin/sh\nfor i in 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16; do echo \"xdg-open: no method $i\" >&2; done\n"
           << "echo noise\nexit 3\n";
  }
  std::filesystem::permissions(bin.file("xdg-open"), std::filesystem::perms::owner_all);
  const test::EnvOverride path("PATH", (bin.path().string() + ":/usr/bin:/bin").c_str());
  ::testing::internal::CaptureStderr();
  ::testing::internal::CaptureStdout();
  EXPECT_FALSE(systemShellOpen("https://example.org/om.htm"));
  EXPECT_FALSE(systemShellOpen("https://example.org/om.htm"));
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "ondamere: could not open https://example.org/om.htm (no program to open it: xdg-open ended with status 3)\n");
  errno = 0;
  EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);  // no child left, not even a zombie
  EXPECT_EQ(errno, ECHILD);
}

}  // namespace
}  // namespace ondamere::platform
