// SPDX-License-Identifier: MIT
#include "system/temporaries.h"

#include <chrono>
#include <vector>

namespace ondamere::cli {
namespace fs = std::filesystem;
namespace {

std::string nameStart(const fs::path& destination) {
  std::string name(".");
  name.append(destination.filename().string()).append(".ondamere-");
  return name;
}

}  // namespace

std::string temporaryPrefix(const fs::path& destination) { return (destination.parent_path() / nameStart(destination)).string(); }

void removeStaleTemporaries(const fs::path& destination) {
  const fs::path folder = destination.parent_path().empty() ? fs::path(".") : destination.parent_path();
  const std::string prefix = nameStart(destination);
  const auto now = fs::file_time_type::clock::now();
  std::error_code error;
  std::vector<fs::path> stale;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
    if (entry.path().filename().string().rfind(prefix, 0) != 0 || entry.is_symlink(error)) continue;
    if (now - entry.last_write_time(error) > std::chrono::hours(1) && !error) stale.push_back(entry.path());
  }
  for (const fs::path& path : stale) fs::remove_all(path, error);
}

}  // namespace ondamere::cli
