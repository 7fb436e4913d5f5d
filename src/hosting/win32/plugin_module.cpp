// SPDX-License-Identifier: MIT
// The module loader of the Windows build: LoadLibrary and GetProcAddress, as an image editor does.
#include <windows.h>

#include <string>

#include "hosting/hosting_error.h"
#include "hosting/plugin_module.h"

namespace ondamere::hosting {
namespace {

std::string systemMessage(DWORD error) {
  char* text = nullptr;
  DWORD length = FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                    FORMAT_MESSAGE_IGNORE_INSERTS,
                                nullptr, error, 0, reinterpret_cast<LPSTR>(&text), 0, nullptr);
  std::string message = length ? std::string(text, length) : "error " + std::to_string(error);
  LocalFree(text);
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' || message.back() == '.'))
    message.pop_back();
  return message;
}

}  // namespace

PluginModule::PluginModule(const std::string& path) : path_(path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES)
    throw HostingError(HostingFailure::Module, "cannot find the plug-in module " + path + ": " + systemMessage(GetLastError()));
  if (attributes & FILE_ATTRIBUTE_DIRECTORY)
    throw HostingError(HostingFailure::Module, path + " is not a plug-in module (not a file)");
  // LoadLibrary looks a relative name up in the program's and the system's folders first; the
  // file meant is the one the name gives from here.
  char full[MAX_PATH];
  DWORD fullLength = GetFullPathNameA(path.c_str(), MAX_PATH, full, nullptr);
  const std::string file = fullLength > 0 && fullLength < MAX_PATH ? std::string(full, fullLength) : path;
  // No "cannot load" box from the system: the error is ours to report.
  UINT previous = SetErrorMode(SEM_FAILCRITICALERRORS);
  HMODULE module = LoadLibraryA(file.c_str());
  DWORD error = GetLastError();
  SetErrorMode(previous);
  if (!module) throw HostingError(HostingFailure::Module, path + " is not a plug-in module: " + systemMessage(error));
  FARPROC symbol = GetProcAddress(module, host::kEntryName);
  if (!symbol) {
    FreeLibrary(module);
    throw HostingError(HostingFailure::Module, path + " is not a plug-in module: it exports no " + host::kEntryName);
  }
  handle_ = module;
  entry_ = reinterpret_cast<host::PluginEntry>(reinterpret_cast<void*>(symbol));
}

PluginModule::~PluginModule() { FreeLibrary(static_cast<HMODULE>(handle_)); }

std::vector<std::string> pluginSearchPaths(const std::string&) {
  char self[MAX_PATH];
  DWORD length = GetModuleFileNameA(nullptr, self, MAX_PATH);
  if (length == 0 || length == MAX_PATH) return {};
  std::string dir(self, length);
  dir.erase(dir.find_last_of("\\/") + 1);
  return {dir + ONDAMERE_PLUGIN_FILE};
}

}  // namespace ondamere::hosting
