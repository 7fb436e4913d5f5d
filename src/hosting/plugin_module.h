// SPDX-License-Identifier: MIT
#pragma once
// Loading the plug-in module at run time and finding its entry. One small interface; the
// operating system's loader is behind it (posix/plugin_module.cpp).
#include <string>
#include <vector>

#include "host/plugin_entry.h"

namespace ondamere::hosting {

class PluginModule {
 public:
  // Loads the module and looks up ENTRYPOINT. Throws HostingError (Module) when the
  // file is missing, is not a loadable module, or exports no ENTRYPOINT.
  explicit PluginModule(const std::string& path);
  ~PluginModule();
  PluginModule(const PluginModule&) = delete;
  PluginModule& operator=(const PluginModule&) = delete;

  host::PluginEntry entry() const { return entry_; }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  void* handle_ = nullptr;
  host::PluginEntry entry_ = nullptr;
};

// Where the module is looked for when no path is given: beside the running program (the build tree,
// a copy installed with it), then in `installedDir`, the folder where an installation puts it, relative
// to the program's folder or absolute (Windows looks beside the program only). The first that exists wins.
std::vector<std::string> pluginSearchPaths(const std::string& installedDir);

// The first of pluginSearchPaths(installedDir) that exists. Throws HostingError (Module) naming the
// places looked at, followed by `hint`.
std::string findModule(const std::string& installedDir, const std::string& hint);

}  // namespace ondamere::hosting
