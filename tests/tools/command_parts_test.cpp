// SPDX-License-Identifier: MIT
// Small parts of the command: the progress bar and colours.
#include <gtest/gtest.h>

#include <cstdio>

#include "pictures/colour.h"
#include "commands/progress_bar.h"

namespace ondamere::cli {
namespace {

TEST(ProgressBar, TwoSweepsFillTheBarOnceAndNeverGoBack) {
  std::FILE* sink = std::tmpfile();
  ProgressBar bar(sink);
  std::vector<double> seen;
  // The final pass of a 64-row picture: each sweep reports rows 31 and 63, the shading sweep
  // many times per row.
  for (auto [done, repeat] : {std::pair{31, 1}, {63, 1}, {31, 3}, {63, 3}})
    for (int i = 0; i < repeat; ++i) {
      bar.report(done, 64);
      seen.push_back(bar.fraction());
    }
  for (std::size_t i = 1; i < seen.size(); ++i) EXPECT_GE(seen[i], seen[i - 1]);
  EXPECT_NEAR(seen[0], 31.0 / 128, 1e-9);
  EXPECT_NEAR(seen[2], 0.5 + 31.0 / 128, 1e-9);
  EXPECT_NEAR(seen.back(), 0.5 + 63.0 / 128, 1e-9);
  // A third sweep (not expected) holds the bar where it is.
  bar.report(0, 64);
  EXPECT_NEAR(bar.fraction(), 0.5 + 63.0 / 128, 1e-9);
  bar.clear();
  std::rewind(sink);
  char text[256] = {};
  std::size_t n = std::fread(text, 1, sizeof text - 1, sink);
  EXPECT_GT(n, 0u);
  EXPECT_NE(std::string(text, n).find("]  99%"), std::string::npos);
  EXPECT_EQ(std::string(text, n).substr(n - 4), "\r\033[K");
  std::fclose(sink);
}

TEST(CommandLine, Colours) {
  EXPECT_EQ(parseColour("FF8000"), (std::array<std::uint8_t, 3>{255, 128, 0}));
  EXPECT_EQ(parseColour("#0a0B0c"), (std::array<std::uint8_t, 3>{10, 11, 12}));
  for (const char* bad : {"", "FF80", "FF80000", "GG0000", "#12345"}) EXPECT_FALSE(parseColour(bad)) << bad;
}

}  // namespace
}  // namespace ondamere::cli
