// SPDX-License-Identifier: MIT
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "hosting/hosting_error.h"
#include "hosting/plugin_module.h"

namespace ondamere::hosting {

PluginModule::PluginModule(const std::string& path) : path_(path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0)
    throw HostingError(HostingFailure::Module, "cannot find the plug-in module " + path + ": " + std::strerror(errno));
  if (!S_ISREG(info.st_mode)) throw HostingError(HostingFailure::Module, path + " is not a plug-in module (not a file)");
  // dlopen looks a name without a slash up in the library path; the file meant is the one here.
  const std::string file = path.find('/') == std::string::npos ? "./" + path : path;
  ::dlerror();
  // Kept mapped after dlclose, as image editors keep their plug-ins: a module that opened a window
  // leaves the display library's exit-time hooks pointing into its window system.
  handle_ = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  if (!handle_) {
    const char* why = ::dlerror();
    throw HostingError(HostingFailure::Module, path + " is not a plug-in module: " + (why ? why : "cannot be loaded"));
  }
  void* symbol = ::dlsym(handle_, host::kEntryName);
  if (!symbol) {
    ::dlclose(handle_);
    throw HostingError(HostingFailure::Module, path + " is not a plug-in module: it exports no " + host::kEntryName);
  }
  entry_ = reinterpret_cast<host::PluginEntry>(symbol);
}

PluginModule::~PluginModule() { ::dlclose(handle_); }

std::vector<std::string> pluginSearchPaths(const std::string& installedDir) {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return {};
  std::filesystem::path dir = self.parent_path();
  return {(dir / ONDAMERE_PLUGIN_FILE).string(),
          (dir / installedDir / ONDAMERE_PLUGIN_FILE).lexically_normal().string()};
}

}  // namespace ondamere::hosting
