// SPDX-License-Identifier: MIT
#include <sys/stat.h>

#include "hosting/hosting_error.h"
#include "hosting/plugin_module.h"

namespace ondamere::hosting {

std::string findModule(const std::string& installedDir, const std::string& hint) {
  std::vector<std::string> candidates = pluginSearchPaths(installedDir);
  struct stat info {};
  for (const std::string& path : candidates)
    if (::stat(path.c_str(), &info) == 0) return path;
  std::string looked;
  for (const std::string& path : candidates) looked += (looked.empty() ? "" : ", ") + path;
  throw HostingError(HostingFailure::Module,
                     "cannot find the plug-in module " ONDAMERE_PLUGIN_FILE " (looked at " + looked + ")" + hint);
}

}  // namespace ondamere::hosting
