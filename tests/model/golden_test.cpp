// SPDX-License-Identifier: MIT
// Byte-for-byte goldens of the model. To regenerate after a deliberate change, run the test with
// ONDAMERE_REGENERATE_GOLDEN=1, look at the result (tools can show it as an image), and commit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "model_driver.h"

namespace ondamere::model {
namespace {

std::string goldenDir(const std::string& name) {
  const char* root = std::getenv("ONDAMERE_TEST_DATA");
  return std::string(root ? root : "tests") + "/model/golden/" + name;
}

// setting.txt: one "name value" per line, parameters not named are 0.
ParameterSet readSetting(const std::string& path) {
  ParameterSet p{};
  std::ifstream in(path);
  EXPECT_TRUE(in) << path;
  std::string name;
  std::int32_t value;
  while (in >> name >> value) {
    const int index = paramIndexByName(name);
    EXPECT_GE(index, 0) << name;
    if (index >= 0) p[index] = value;
  }
  return p;
}

// Renders the golden's setting over the synthetic picture and compares every byte with it.
void expectGolden(const std::string& name, int w, int h, int channels, const std::uint8_t* mask) {
  const std::string dir = goldenDir(name);
  const ParameterSet p = readSetting(dir + "/setting.txt");
  const testing::TestImage src = testing::syntheticImage(w, h, channels);
  testing::TestImage dst = src;
  auto model = std::make_unique<RippleModel>();
  PassFrame f = testing::frameFor(p, src, dst, mask, mask ? w : 0);
  ASSERT_TRUE(testing::renderDirect(*model, f));

  const std::string expectedPath = dir + (channels == 4 ? "/expected.rgba" : "/expected.rgb");
  if (std::getenv("ONDAMERE_REGENERATE_GOLDEN")) {
    std::ofstream(expectedPath, std::ios::binary)
        .write(reinterpret_cast<const char*>(dst.pixels.data()), static_cast<std::streamsize>(dst.pixels.size()));
    GTEST_SKIP() << "regenerated " << expectedPath;
  }
  std::ifstream in(expectedPath, std::ios::binary);
  ASSERT_TRUE(in) << expectedPath;
  const std::vector<std::uint8_t> expected((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_EQ(expected.size(), dst.pixels.size());
  std::size_t differing = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) differing += expected[i] != dst.pixels[i];
  EXPECT_EQ(differing, 0u) << "bytes differ from the golden image";
}

TEST(ModelGolden, FourChannelsWithMask) {
  std::vector<std::uint8_t> mask(32 * 24);
  for (int r = 0; r < 24; ++r)
    for (int c = 0; c < 32; ++c) mask[r * 32 + c] = static_cast<std::uint8_t>(c < 4 ? 0 : (r * 40 + c * 9) % 256);
  expectGolden("rgba_mask", 32, 24, 4, mask.data());
}

// Circular waves, one centred on a pixel, so that the angle around it takes every sign of zero
// and of a right angle on its axes.
TEST(ModelGolden, CircularWaves) { expectGolden("rgb_circular", 64, 64, 3, nullptr); }

}  // namespace
}  // namespace ondamere::model
