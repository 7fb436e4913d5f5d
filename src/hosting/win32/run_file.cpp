// SPDX-License-Identifier: MIT
// The run's file in the user's temporary folder, created exclusively.
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "hosting/hosting_error.h"
#include "hosting/run_settings.h"

namespace ondamere::hosting {
namespace {

namespace fs = std::filesystem;
constexpr const char* kPrefix = "ondamere-run-";

fs::path temporaryFolder() {
  std::error_code error;
  fs::path folder = fs::temp_directory_path(error);
  return error ? fs::path(".") : folder;
}

}  // namespace

std::string createRunFile() {
  const fs::path folder = temporaryFolder();
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string path = (folder / (kPrefix + std::to_string(_getpid()) + "-" + std::to_string(stamp) + "-" +
                                        std::to_string(attempt)))
                                 .string();
    const int fd = _open(path.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY, _S_IREAD | _S_IWRITE);
    if (fd >= 0) {
      _close(fd);
      return path;
    }
  }
  throw HostingError(HostingFailure::Setting, "cannot create the run's settings file in " + folder.string());
}

void removeStaleRunFiles() {
  std::error_code error;
  const auto now = fs::file_time_type::clock::now();
  for (const fs::directory_entry& entry : fs::directory_iterator(temporaryFolder(), error)) {
    if (entry.path().filename().string().rfind(kPrefix, 0) != 0 || !entry.is_regular_file(error)) continue;
    if (now - entry.last_write_time(error) > std::chrono::hours(1)) fs::remove(entry.path(), error);
  }
}

}  // namespace ondamere::hosting
