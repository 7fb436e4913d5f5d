// SPDX-License-Identifier: MIT
#pragma once
// `ondamere edit` run headless as a separate process, over a private settings store and folder.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/settings_store.h"
#include "presets/preset_record.h"
#include "presets/registry_access.h"
#include "presets/temp_settings.h"
#include "tools/png_fixture.h"
#include "tools/temp_dir.h"

namespace ondamere::test {

using Record64 = std::array<std::uint8_t, kRecordSize>;

inline std::string sample() { return std::string(ONDAMERE_SOURCE_DIR) + "/resources/samples/dragonfly.jpg"; }

inline std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

inline std::optional<Record64> storedValue(const std::string& name) {
  Record64 record{};
  if (platform::querySetting(kRegistryKey, name, record) != platform::kSettingsOk) return std::nullopt;
  return record;
}
inline std::optional<Record64> lastUsed() { return storedValue(std::string(kLastUsed)); }

class EditRun : public ::testing::Test {
 protected:
  // Runs the command with its words, each quoted; the exit code. Its stderr is in err.txt.
  int run(const std::vector<std::string>& words) {
    std::string line = ONDAMERE_COMMAND_PATH;
    for (const std::string& w : words) line += " '" + w + "'";
    line += " >" + dir.file("out.txt") + " 2>" + dir.file("err.txt") + " </dev/null";
    const int status = std::system(line.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string script(const std::string& text, const std::string& name = "script.txt") {
    const std::string path = dir.file(name);
    std::ofstream(path) << text;
    return path;
  }
  // `edit` headless over IN with the script; shots go to shots/, the transcript to transcript.txt.
  int edit(const std::string& steps, const std::string& in, const std::vector<std::string>& options = {},
           const std::string& out = "edit.png") {
    std::vector<std::string> words{"edit", "--script", script(steps), "--shots", dir.file("shots"), "--transcript",
                                   dir.file("transcript.txt")};
    words.insert(words.end(), options.begin(), options.end());
    words.push_back(in);
    words.push_back(dir.file(out));
    return run(words);
  }
  std::string transcript() { return slurp(dir.file("transcript.txt")); }
  // A parameter of "Last Used" as `ondamere presets show` prints it; -1 when it is not there.
  int lastUsedParameter(const std::string& parameter) {
    if (run({"presets", "show", "Last Used"}) != 0) return -1;
    std::istringstream shown(slurp(dir.file("out.txt")));
    std::string name;
    int value = -1;
    while (shown >> name >> value)
      if (name == parameter) return value;
    return -1;
  }
  std::string errors() { return slurp(dir.file("err.txt")); }
  // A small RGB picture of smooth colour bands, quick to preview; with `alpha` RGBA, opaque.
  std::string smallPicture(int width = 120, int height = 90, bool alpha = false) {
    std::vector<std::vector<std::uint8_t>> rows;
    for (int y = 0; y < height; ++y) {
      std::vector<std::uint8_t> row;
      for (int x = 0; x < width; ++x) {
        row.push_back(std::uint8_t(x * 255 / width));
        row.push_back(std::uint8_t(y * 255 / height));
        row.push_back(std::uint8_t(((x / 10 + y / 10) % 2) * 160 + 40));
        if (alpha) row.push_back(255);
      }
      rows.push_back(row);
    }
    const std::string path = dir.file(alpha ? "small-rgba.png" : "small.png");
    writeRawPng(path, width, height, alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, 8, rows);
    return path;
  }

  TempDir dir;
  TempSettings settings;
};

}  // namespace ondamere::test
