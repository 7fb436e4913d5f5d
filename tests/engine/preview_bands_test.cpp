// SPDX-License-Identifier: MIT
// The preview pass on several threads: the bytes of one thread, marks in row order, restarts.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <thread>
#include <vector>

#include "engine_fixture.h"
#include "holey_mask.h"
#include "platform/headless_session.h"
#include "presets/builtin_table.h"

namespace ondamere::test {
namespace {

// The seven built-in presets and settings drawn anywhere in the stored ranges.
std::vector<ParameterSet> settings() {
  std::vector<ParameterSet> out;
  for (const BuiltinPreset& preset : kBuiltinTable) {
    ParameterSet p{};
    std::copy(preset.values.begin(), preset.values.end(), p.begin());
    out.push_back(p);
  }
  std::mt19937 random(21);
  for (int n = 0; n < 8; ++n) {
    ParameterSet p{};
    for (int i = 0; i < kParamCount; ++i)
      p[static_cast<std::size_t>(i)] = std::uniform_int_distribution<std::int32_t>(0, maxStoredValue(i))(random);
    out.push_back(p);
  }
  return out;
}

std::vector<std::uint8_t> previewOf(const ParameterSet& setting, int w, int h, int channels, bool mask, int threads) {
  Fixture fx(w, h, channels, mask ? holeyMask(w, h) : std::vector<std::uint8_t>{});
  fx.dialog.controls.values = setting;
  fx.engine->setThreads(threads);
  EXPECT_EQ(fx.engine->renderPass(), 0);
  EXPECT_EQ(fx.engine->historyTop, 1);
  return fx.preview.out.pixels;
}

TEST(PreviewBands, EveryThreadCountGivesTheBytesOfOne) {
  const struct {
    int w, h, channels;
    bool mask;
  } sizes[] = {{57, 150, 3, false}, {40, 113, 4, true}};
  const int cores = static_cast<int>(std::max(2u, std::thread::hardware_concurrency()));
  const std::vector<ParameterSet> all = settings();
  for (const auto& s : sizes)
    for (std::size_t n = 0; n < all.size(); ++n) {
      const std::vector<std::uint8_t> one = previewOf(all[n], s.w, s.h, s.channels, s.mask, 1);
      for (int threads : {2, 3, 7, cores})
        EXPECT_TRUE(previewOf(all[n], s.w, s.h, s.channels, s.mask, threads) == one)
            << "setting " << n << ", " << s.w << "x" << s.h << "x" << s.channels << (s.mask ? " mask" : "") << ", "
            << threads << " threads";
    }
}

// The marks of a pass come in row order, each in the shading sweep once the rows above it are
// shaded, as on one thread: a script's `checkpoint 14` is the second mark of the shading sweep
// (12 marks a sweep in 200 rows), where a press restarts the pass with the new setting.
TEST(PreviewBands, MarksComeInRowOrderAndAConsumedPressRestartsThePass) {
  constexpr int w = 48, h = 200, marksPerSweep = 12;
  const ParameterSet before = model::testing::rippleSetting();
  ParameterSet after = before;
  after[wave1Frequency] += 1;  // what the fixture's press does
  const std::vector<std::uint8_t> pictureBefore = previewOf(before, w, h, 3, false, 1);
  const std::vector<std::uint8_t> pictureAfter = previewOf(after, w, h, 3, false, 1);
  for (int threads : {1, 4}) {
    SCOPED_TRACE(threads);
    Headless headless("checkpoint 14\npress left 60 5\n");
    Fixture fx(w, h);
    fx.engine->setThreads(threads);
    std::array<int, 3> marks{};  // per pass
    int unfinishedRows = 0;
    fx.progress.onAdvance = [&] {
      const int pass = fx.progress.erased;
      const int k = ++marks[static_cast<std::size_t>(pass)];
      if (k <= marksPerSweep) return;  // the first sweep
      const std::size_t above = std::size_t(16 * (k - marksPerSweep) - 1) * w * 3;
      const auto& picture = pass == 1 ? pictureBefore : pictureAfter;
      if (!std::equal(fx.preview.out.pixels.begin(), fx.preview.out.pixels.begin() + std::ptrdiff_t(above),
                      picture.begin()))
        ++unfinishedRows;
    };
    ASSERT_EQ(fx.engine->renderPass(), 0);
    EXPECT_EQ(unfinishedRows, 0);
    EXPECT_EQ(fx.progress.erased, 2) << "the pass started over once";
    EXPECT_EQ(marks[1], marksPerSweep + 2);
    EXPECT_EQ(marks[2], 2 * marksPerSweep);
    EXPECT_EQ(fx.dialog.routed, 1);
    EXPECT_TRUE(fx.preview.out.pixels == pictureAfter);
    EXPECT_EQ(fx.engine->historyTop, 1) << "only the completed pass is recorded";
    EXPECT_TRUE(headless->problems().empty());
  }
}

}  // namespace
}  // namespace ondamere::test
