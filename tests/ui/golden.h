// SPDX-License-Identifier: MIT
#pragma once
// Pictures of the dialogs compared with small golden PNGs under tests/ui/golden/, pixel for pixel.
//
// With ONDAMERE_UPDATE_GOLDENS set the pictures replace the goldens instead: look at every
// picture before committing it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/portable/bitmap_file.h"

namespace ondamere::test {

#ifdef ONDAMERE_GOLDEN_DIR  // a test folder of its own
inline std::string goldenDirectory() { return ONDAMERE_GOLDEN_DIR; }
#else
inline std::string goldenDirectory() { return std::string(ONDAMERE_UI_TEST_DIR) + "/golden"; }
#endif

// Compares shotDirectory/NAME.png with its golden, or replaces the golden.
inline void expectGolden(const std::string& shotDirectory, const std::string& name) {
  const std::string shot = shotDirectory + "/" + name + ".png";
  const std::string golden = goldenDirectory() + "/" + name + ".png";
  if (std::getenv("ONDAMERE_UPDATE_GOLDENS")) {
    std::filesystem::create_directories(goldenDirectory());
    std::filesystem::copy_file(shot, golden, std::filesystem::copy_options::overwrite_existing);
    return;
  }
  const auto actual = platform::readPng(shot);
  const auto expected = platform::readPng(golden);
  ASSERT_TRUE(actual) << shot;
  ASSERT_TRUE(expected) << golden;
  ASSERT_EQ(actual->width, expected->width) << name;
  ASSERT_EQ(actual->height, expected->height) << name;
  int differing = 0;
  for (std::size_t i = 0; i < actual->pixels.size(); ++i) differing += actual->pixels[i] != expected->pixels[i];
  EXPECT_EQ(differing, 0) << name << ": pixels differ from " << golden;
}

}  // namespace ondamere::test
