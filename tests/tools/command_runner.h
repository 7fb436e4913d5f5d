// SPDX-License-Identifier: MIT
#pragma once
// Runs the `ondamere` command as a user runs it, in a private settings store and folder.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "pictures/image_io.h"
#include "platform/resources.h"
#include "platform/settings_store.h"
#include "presets/registry_access.h"
#include "presets/temp_settings.h"
#include "tools/png_fixture.h"
#include "tools/temp_dir.h"

namespace ondamere::cli {

using Record64 = std::array<std::uint8_t, kRecordSize>;

inline Record64 builtin(std::string_view name) {
  Record64 record{};
  auto bytes = platform::loadResource("2000", name);
  std::copy_n(bytes.begin(), std::min(bytes.size(), kRecordSize), record.begin());
  return record;
}

inline ParameterSet parametersOf(const Record64& record) {
  ParameterSet p{};
  unpackRecord(ConstRecord(record), p);
  return p;
}

inline std::optional<Record64> lastUsed() {
  Record64 record{};
  if (platform::querySetting(kRegistryKey, kLastUsed, record) != platform::kSettingsOk) return std::nullopt;
  return record;
}

inline void setLastUsed(const Record64& record) {
  ASSERT_EQ(platform::setSetting(kRegistryKey, kLastUsed, platform::SettingsType::Binary, record), 0);
}

inline std::string quoted(const std::string& word) {
  std::string q = "'";
  for (char c : word) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

struct Outcome {
  int code = -1;
  std::string out, err;
};

class Command : public ::testing::Test {
 protected:
  Outcome run(const std::vector<std::string>& words, const std::string& environment = "",
              const std::string& workingDir = "", const std::string& input = "/dev/null") {
    std::string line = environment + " " + quoted(ONDAMERE_COMMAND_PATH);
    if (!workingDir.empty()) line.insert(0, "cd " + quoted(workingDir) + " && ");
    for (const std::string& w : words) line.append(" ").append(quoted(w));
    line += " >" + quoted(dir.file(".out")) + " 2>" + quoted(dir.file(".err")) + " <" + quoted(input);
    int status = std::system(line.c_str());
    Outcome r;
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.out = slurp(dir.file(".out"));
    r.err = slurp(dir.file(".err"));
    std::filesystem::remove(dir.file(".out"));
    std::filesystem::remove(dir.file(".err"));
    return r;
  }
  static std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string picture(const test::Picture& p, const std::string& name) {
    Image image{p.width, p.height, p.channels, p.pixels};
    writePicture(dir.file(name), image, {});
    return dir.file(name);
  }

  test::TempSettings settings;
  test::TempDir dir;
};

}  // namespace ondamere::cli
