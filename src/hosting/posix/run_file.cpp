// SPDX-License-Identifier: MIT
// The run's file in the temporary folder, private to the user (mkstemp).
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "hosting/hosting_error.h"
#include "hosting/run_settings.h"

namespace ondamere::hosting {
namespace {

constexpr const char* kPrefix = "ondamere-run-";
constexpr std::time_t kStaleSeconds = 3600;

std::string temporaryFolder() {
  std::error_code error;
  std::string folder = std::filesystem::temp_directory_path(error).string();
  return error || folder.empty() ? "/tmp" : folder;
}

}  // namespace

std::string createRunFile() {
  std::string pattern = temporaryFolder() + "/" + kPrefix + std::to_string(::getpid()) + "-XXXXXX";
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0)
    throw HostingError(HostingFailure::Setting, "cannot create the run's settings file " + pattern + ": " +
                                                    std::strerror(errno));
  ::close(fd);
  return pattern;
}

// Left by a run that was killed: the user's own, untouched for an hour.
void removeStaleRunFiles() {
  const std::string folder = temporaryFolder();
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return;
  const std::time_t now = std::time(nullptr);
  std::vector<std::string> stale;
  while (const dirent* entry = ::readdir(dir)) {
    if (std::strncmp(entry->d_name, kPrefix, std::strlen(kPrefix)) != 0) continue;
    const std::string path = folder + "/" + entry->d_name;
    struct stat info {};
    if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::getuid() &&
        now - info.st_mtime > kStaleSeconds)
      stale.push_back(path);
  }
  ::closedir(dir);
  for (const std::string& path : stale) ::unlink(path.c_str());
}

}  // namespace ondamere::hosting
