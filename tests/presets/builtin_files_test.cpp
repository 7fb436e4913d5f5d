// SPDX-License-Identifier: MIT
// The committed built-in preset files are exactly the packing of the table.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "presets/builtin_record.h"

namespace ondamere {
namespace {

std::vector<std::uint8_t> readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(BuiltinFiles, HoldThePackingOfTheTable) {
  for (const auto& preset : test::kBuiltinTable) {
    const std::string path = std::string(ONDAMERE_PRESET_DIR) + "/" + std::string(preset.file) + ".bin";
    SCOPED_TRACE(path);
    const auto packed = test::packBuiltin(preset);
    EXPECT_EQ(readFile(path), std::vector<std::uint8_t>(packed.begin(), packed.end()));
  }
}

}  // namespace
}  // namespace ondamere
