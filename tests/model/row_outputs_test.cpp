// SPDX-License-Identifier: MIT
// The row outputs of every vector unit against the per-pixel output, byte for byte: on shades
// drawn anywhere (taps inside, across and beyond every edge, any tone, table and strength), and on
// whole pictures of every built-in preset and of random settings, three and four channels, with
// and without a mask.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "engine/holey_mask.h"
#include "model/math/functions.h"
#include "model/model_driver.h"
#include "model/row_outputs.h"
#include "model/row_outputs_avx512.h"
#include "presets/builtin_table.h"

namespace ondamere::model {
namespace {

// The forms no level chooses yet, called directly where the CPU runs them.
struct DirectForm {
  const char* name;
  bool (*supported)();
  void (*run)(const ShadingScalars&, const ToneTable&, const PassFrame&, std::int32_t, std::int32_t, const RowShades&);
};
const std::vector<DirectForm>& directForms() {
  static const std::vector<DirectForm> forms = {
#ifdef ONDAMERE_X86_BATCHES
      {"avx512", rowOutputsAvx512Supported, rowOutputsAvx512},
#endif
  };
  return forms;
}

struct LevelGuard {
  math::Level start = math::batchLevel();
  ~LevelGuard() { math::forceBatchLevel(start); }
};

// A row of shades, field by field.
struct Shades {
  std::vector<int> tone, fy, fx;
  std::vector<double> vis;
  explicit Shades(int w) : tone(static_cast<std::size_t>(w)), fy(tone.size()), fx(tone.size()), vis(tone.size()) {}
  RowShades view() { return {tone.data(), fy.data(), fx.data(), vis.data()}; }
};

// A shade's source position: mostly near its own pixel, sometimes far outside or at the limits.
int position(std::mt19937& rng, int own, int extent) {
  switch (std::uniform_int_distribution<int>(0, 9)(rng)) {
    case 0: return std::uniform_int_distribution<int>(-64 * extent, 128 * extent)(rng);
    case 1: return std::uniform_int_distribution<int>(0, 1) (rng) ? (1 << 28) + 64 * own : -(1 << 28);
    case 2: return 64 * (extent - 1) - std::uniform_int_distribution<int>(-70, 70)(rng);
    case 3: return std::uniform_int_distribution<int>(-70, 70)(rng);
    default: return 64 * own + std::uniform_int_distribution<int>(-400, 400)(rng);
  }
}

TEST(RowOutputs, EveryVectorUnitWritesThePerPixelBytes) {
  LevelGuard guard;
  std::mt19937 rng(33);
  auto tones = std::make_unique<ToneTable>();
  for (std::uint8_t& e : tones->entries) e = static_cast<std::uint8_t>(rng());
  const struct {
    int w, h, channels, padding;
  } pictures[] = {{2, 2, 3, 0}, {9, 5, 3, 0}, {37, 11, 3, 1}, {40, 6, 4, 0}, {23, 9, 4, 8}, {64, 3, 3, 0}, {70, 5, 4, 0}, {53, 6, 3, 2}};
  for (const auto& pic : pictures)
    for (int variant = 0; variant < 24; ++variant) {
      const testing::TestImage src = [&] {
        testing::TestImage img(pic.w, pic.h, pic.channels, pic.padding);
        for (std::uint8_t& b : img.pixels) b = static_cast<std::uint8_t>(rng());
        return img;
      }();
      ShadingScalars sc;
      sc.clampEdges = variant % 2 == 0;
      sc.alphaByWaves = (variant / 3) % 2 == 0;
      sc.bgRed = static_cast<int>(rng() % 256), sc.bgGreen = static_cast<int>(rng() % 256);
      sc.bgBlue = static_cast<int>(rng() % 256);
      sc.bgAlpha = variant % 4 < 2 ? 255 : 0;
      // No mask, an opaque one, one with holes and partial values.
      std::vector<std::uint8_t> mask(static_cast<std::size_t>(pic.w) * pic.h + 8, 255);
      if (variant % 3 == 2)
        for (std::uint8_t& m : mask) m = rng() % 4 == 0 ? 0 : static_cast<std::uint8_t>(rng());
      // Tones: any, or a few near each other as a row's tones are (one to ten values in a row).
      const bool fewTones = (variant / 6) % 2 == 1;
      const int toneSpread = 1 + variant % 10;
      const int toneBase = static_cast<int>(rng() % static_cast<unsigned>(257 - toneSpread));  // up to 255 - spread + 1
      for (int row = 0; row < pic.h; ++row) {
        Shades shades(pic.w);
        for (int col = 0; col < pic.w; ++col) {
          const double strengths[] = {0.0, 1.0, -0.25, 1.5, 0.999, std::uniform_real_distribution<double>(0, 1)(rng)};
          const int tone = fewTones ? toneBase + static_cast<int>(rng() % static_cast<unsigned>(toneSpread))
                                    : static_cast<int>(rng() % 256);
          shades.view().set(col, {tone, position(rng, row, pic.h), position(rng, col, pic.w), strengths[rng() % 6]});
        }
        testing::TestImage expected = src;
        PassFrame f = testing::frameFor(ParameterSet{}, src, expected, variant % 3 == 0 ? nullptr : mask.data(), pic.w);
        f.row = row;
        math::forceBatchLevel(math::Level::scalar);
        rowOutputs(sc, *tones, f, 0, pic.w, shades.view());
        for (math::Level level : math::kLevels) {
          if (level == math::Level::scalar || !math::forceBatchLevel(level)) continue;
          for (int begin : {0, std::min(3, pic.w)}) {
            testing::TestImage out = src;
            f.dst = out.pixels.data();
            rowOutputs(sc, *tones, f, 0, begin, shades.view());
            rowOutputs(sc, *tones, f, begin, pic.w, shades.view());
            ASSERT_EQ(out.pixels, expected.pixels) << pic.w << "x" << pic.h << "x" << pic.channels << " variant "
                                                   << variant << " row " << row << " level " << math::levelName(level);
          }
        }
        for (const DirectForm& form : directForms()) {
          if (!form.supported()) continue;
          for (int begin : {0, std::min(3, pic.w)}) {
            testing::TestImage out = src;
            f.dst = out.pixels.data();
            form.run(sc, *tones, f, 0, begin, shades.view());
            form.run(sc, *tones, f, begin, pic.w, shades.view());
            ASSERT_EQ(out.pixels, expected.pixels) << pic.w << "x" << pic.h << "x" << pic.channels << " variant "
                                                   << variant << " row " << row << " form " << form.name;
          }
        }
      }
    }
}

std::vector<ParameterSet> presetsAndRandomSettings() {
  std::vector<ParameterSet> out;
  for (const test::BuiltinPreset& preset : test::kBuiltinTable) {
    ParameterSet p{};
    std::copy(preset.values.begin(), preset.values.end(), p.begin());
    out.push_back(p);
  }
  std::mt19937 rng(34);
  for (int n = 0; n < 12; ++n) {
    ParameterSet p{};
    for (int i = 0; i < kParamCount; ++i) p[i] = std::uniform_int_distribution<std::int32_t>(0, maxStoredValue(i))(rng);
    out.push_back(p);
  }
  return out;
}

TEST(RowOutputs, WholePicturesOfEveryPresetAtEveryVectorUnit) {
  LevelGuard guard;
  auto model = std::make_unique<RippleModel>();
  const std::vector<ParameterSet> settings = presetsAndRandomSettings();
  for (std::size_t n = 0; n < settings.size(); ++n)
    for (int channels : {3, 4})
      for (bool masked : {false, true}) {
        const testing::TestImage src = testing::syntheticImage(83, 47, channels);
        const std::vector<std::uint8_t> mask = test::holeyMask(src.width, src.height);
        testing::TestImage expected = src;
        PassFrame f = testing::frameFor(settings[n], src, expected, masked ? mask.data() : nullptr, src.width);
        math::forceBatchLevel(math::Level::scalar);
        ASSERT_TRUE(testing::renderDirect(*model, f));
        for (math::Level level : math::kLevels) {
          if (level == math::Level::scalar || !math::forceBatchLevel(level)) continue;
          EXPECT_EQ(testing::renderByRows(*model, settings[n], src, masked ? &mask : nullptr, src.width).pixels,
                    expected.pixels)
              << "setting " << n << " channels " << channels << (masked ? " mask" : "") << " level "
              << math::levelName(level);
        }
      }
}

}  // namespace
}  // namespace ondamere::model
