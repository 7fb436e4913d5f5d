// SPDX-License-Identifier: MIT
// Writes the built-in preset records into a folder: make_builtin_presets resources/presets
// Run it only when the table changes, and look at the test results before committing the files.
#include <cstdio>
#include <fstream>
#include <string>

#include "presets/builtin_record.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
    return 2;
  }
  for (const auto& preset : ondamere::test::kBuiltinTable) {
    const auto record = ondamere::test::packBuiltin(preset);
    const std::string path = std::string(argv[1]) + "/" + std::string(preset.file) + ".bin";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(record.data()), static_cast<std::streamsize>(record.size()));
    if (!out.flush()) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
