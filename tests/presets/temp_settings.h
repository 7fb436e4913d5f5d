// SPDX-License-Identifier: MIT
#pragma once
// A private settings store for one test: a fresh folder that ONDAMERE_SETTINGS points into.
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

namespace ondamere::test {

// Sets (or with null, unsets) an environment variable for the life of the object.
class EnvOverride {
 public:
  EnvOverride(const char* name, const char* value) : name_(name) {
    if (const char* old = ::getenv(name)) old_ = old;
    if (value)
      ::setenv(name, value, 1);
    else
      ::unsetenv(name);
  }
  ~EnvOverride() {
    if (old_)
      ::setenv(name_.c_str(), old_->c_str(), 1);
    else
      ::unsetenv(name_.c_str());
  }
  EnvOverride(const EnvOverride&) = delete;
  EnvOverride& operator=(const EnvOverride&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

class TempSettings {
 public:
  TempSettings() : folder_(makeFolder()), file_(folder_ / "settings.bin"), env_("ONDAMERE_SETTINGS", file_.c_str()) {}
  ~TempSettings() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  const std::filesystem::path& folder() const { return folder_; }
  const std::filesystem::path& file() const { return file_; }

 private:
  static std::filesystem::path makeFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ondamere-settings-XXXXXX").string();
    return ::mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
  }
  std::filesystem::path folder_;
  std::filesystem::path file_;
  EnvOverride env_;
};

}  // namespace ondamere::test
