// SPDX-License-Identifier: MIT
#pragma once
// Pictures of the dialogs compared with small golden PNGs under tests/ui/golden/, pixel for pixel.
//
// With ONDAMERE_UPDATE_GOLDENS set the pictures replace the goldens instead: look at every
// picture before committing it.
//
// The text is drawn by the system's FreeType, whose releases differ by a pixel here and there: a
// distribution release whose pictures differ has them in a folder named after it (golden/trixie/),
// which its runs prefer. ONDAMERE_UPDATE_GOLDENS=release writes there the pictures that differ
// from the common ones (and removes those that no longer do).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/portable/bitmap_file.h"

namespace ondamere::test {

#ifdef ONDAMERE_GOLDEN_DIR  // a test folder of its own
inline std::string goldenDirectory() { return ONDAMERE_GOLDEN_DIR; }
#else
inline std::string goldenDirectory() { return std::string(ONDAMERE_UI_TEST_DIR) + "/golden"; }
#endif

// The running system's release name (VERSION_CODENAME of /etc/os-release), or "".
inline std::string releaseName() {
  std::ifstream release("/etc/os-release");
  for (std::string line; std::getline(release, line);)
    if (line.rfind("VERSION_CODENAME=", 0) == 0) return line.substr(17);
  return "";
}

// The number of bytes that differ between two pictures of the same size; -1 when either cannot be
// read or their sizes differ.
inline long differingBytes(const std::string& a, const std::string& b) {
  const auto first = platform::readPng(a);
  const auto second = platform::readPng(b);
  if (!first || !second || first->width != second->width || first->height != second->height) return -1;
  long differing = 0;
  for (std::size_t i = 0; i < first->pixels.size(); ++i) differing += first->pixels[i] != second->pixels[i];
  return differing;
}

// Compares shotDirectory/NAME.png with its golden, or replaces the golden.
inline void expectGolden(const std::string& shotDirectory, const std::string& name) {
  const std::string shot = shotDirectory + "/" + name + ".png";
  const std::string common = goldenDirectory() + "/" + name + ".png";
  const std::string release = releaseName();
  const std::string own = goldenDirectory() + "/" + release + "/" + name + ".png";
  const bool hasOwn = !release.empty() && std::filesystem::exists(own);
  if (const char* update = std::getenv("ONDAMERE_UPDATE_GOLDENS")) {
    const bool forRelease = std::string(update) == "release" && !release.empty();
    if (forRelease && differingBytes(shot, common) == 0) {
      std::filesystem::remove(own);
      return;
    }
    const std::string target = forRelease ? own : common;
    std::filesystem::create_directories(std::filesystem::path(target).parent_path());
    std::filesystem::copy_file(shot, target, std::filesystem::copy_options::overwrite_existing);
    return;
  }
  const std::string golden = hasOwn ? own : common;
  ASSERT_TRUE(platform::readPng(shot)) << shot;
  ASSERT_TRUE(platform::readPng(golden)) << golden;
  EXPECT_EQ(differingBytes(shot, golden), 0) << name << ": pixels differ from " << golden;
}

}  // namespace ondamere::test
