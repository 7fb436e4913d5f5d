// SPDX-License-Identifier: MIT
// platform/resources.h on Windows: the resources compiled into this program with windres give
// the same bytes as the files in resources/ that the Linux build embeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/resources.h"

namespace ondamere::platform {
namespace {

std::vector<std::uint8_t> fileBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), {}};
}

std::vector<std::uint8_t> asVector(std::span<const std::uint8_t> s) { return {s.begin(), s.end()}; }

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

TEST(Win32Resources, PresetsByNameInAnyCase) {
  std::vector<std::string> names = resourceNames("2000");
  ASSERT_EQ(names.size(), 7u);
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));  // the directory's order, not the preset box's
  for (const std::string& name : names) {
    std::vector<std::uint8_t> expected = fileBytes(ONDAMERE_RESOURCE_DIR "/presets/" + lower(name) + ".bin");
    EXPECT_EQ(asVector(loadResource("2000", name)), expected) << name;
    EXPECT_EQ(asVector(loadResource("2000", lower(name))), expected) << name;
  }
  EXPECT_TRUE(loadResource("2000", "NO_SUCH_PRESET").empty());
  EXPECT_TRUE(loadResource("2001", "POND").empty());
}

TEST(Win32Resources, BitmapsComeBackAsTheirFiles) {
  for (const std::string& name : resourceNames("BITMAP")) {
    std::vector<std::uint8_t> expected = fileBytes(ONDAMERE_RESOURCE_DIR "/skin/" + name + ".bmp");
    ASSERT_FALSE(expected.empty()) << name;
    EXPECT_EQ(asVector(loadResource("BITMAP", name)), expected) << name;
    // The same bytes, at the same place, the second time.
    EXPECT_EQ(loadResource("bitmap", name).data(), loadResource("BITMAP", name).data()) << name;
  }
  EXPECT_TRUE(loadResource("BITMAP", "9999").empty());
}

}  // namespace
}  // namespace ondamere::platform
