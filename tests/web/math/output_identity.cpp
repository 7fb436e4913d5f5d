// SPDX-License-Identifier: MIT
// The output stage (rowOutputs) at every vector level of this build against the per-pixel output,
// byte for byte, as tests/model/row_outputs_test.cpp checks it natively: on rows of shades drawn
// anywhere (taps inside, across and beyond every edge, any tone, table and strength; three and four
// channels, padded rows; no mask, an opaque one, one with holes; both outside-alpha modes, edges
// clamped or not, alpha by waves or not), and on whole pictures of every built-in preset and of
// random settings rendered by rows. Each part prints one line with a digest of the reference bytes
// (the native check and the page's must share it) and how many cases a level gave other bytes (0).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "engine/holey_mask.h"
#include "model/math/functions.h"
#include "model/model_driver.h"
#include "model/row_outputs.h"
#include "presets/builtin_table.h"

namespace ondamere::model {
namespace {

struct Digest {
  std::uint64_t value = 1469598103934665603ull;
  std::size_t differing = 0;
  void add(const std::vector<std::uint8_t>& bytes) {
    for (std::uint8_t b : bytes) value = (value ^ b) * 1099511628211ull;
  }
  void print(const char* name) const {
    std::printf("%s %016llx differing %zu\n", name, static_cast<unsigned long long>(value), differing);
  }
};

struct Shades {
  std::vector<int> tone, fy, fx;
  std::vector<double> vis;
  explicit Shades(int w) : tone(static_cast<std::size_t>(w)), fy(tone.size()), fx(tone.size()), vis(tone.size()) {}
  RowShades view() { return {tone.data(), fy.data(), fx.data(), vis.data()}; }
};

// The distributions by hand (the standard ones may differ between libraries): the same draws in
// the browser and natively.
struct Draw {
  std::mt19937 rng;
  explicit Draw(unsigned seed) : rng(seed) {}
  std::uint32_t bits() { return static_cast<std::uint32_t>(rng()); }
  int in(int lo, int hi) {  // lo .. hi
    return lo + static_cast<int>(bits() % static_cast<std::uint32_t>(hi - lo + 1));
  }
  double unit() { return bits() * 0x1p-32; }
};

int position(Draw& d, int own, int extent) {
  switch (d.in(0, 9)) {
    case 0: return d.in(-64 * extent, 128 * extent);
    case 1: return d.in(0, 1) ? (1 << 28) + 64 * own : -(1 << 28);
    case 2: return 64 * (extent - 1) - d.in(-70, 70);
    case 3: return d.in(-70, 70);
    default: return 64 * own + d.in(-400, 400);
  }
}

Digest rowsOfShades() {
  Digest digest;
  Draw d(33);
  auto tones = std::make_unique<ToneTable>();
  for (std::uint8_t& e : tones->entries) e = static_cast<std::uint8_t>(d.bits());
  const struct {
    int w, h, channels, padding;
  } pictures[] = {{2, 2, 3, 0}, {9, 5, 3, 0}, {37, 11, 3, 1}, {40, 6, 4, 0}, {23, 9, 4, 8}, {64, 3, 3, 0},
                  {4, 4, 4, 0}, {5, 4, 3, 0}, {131, 7, 4, 4}};
  for (const auto& pic : pictures)
    for (int variant = 0; variant < 36; ++variant) {
      testing::TestImage src(pic.w, pic.h, pic.channels, pic.padding);
      for (std::uint8_t& b : src.pixels) b = static_cast<std::uint8_t>(d.bits());
      ShadingScalars sc;
      sc.clampEdges = variant % 2 == 0;
      sc.alphaByWaves = (variant / 3) % 2 == 0;
      sc.bgRed = d.in(0, 255), sc.bgGreen = d.in(0, 255), sc.bgBlue = d.in(0, 255);
      // An opaque background (the pixel's own alpha outside), a transparent one, one in between.
      sc.bgAlpha = variant % 12 < 4 ? 255 : variant % 12 < 8 ? 0 : d.in(1, 254);
      std::vector<std::uint8_t> mask(static_cast<std::size_t>(pic.w) * pic.h + 8, 255);
      if (variant % 3 == 2)
        for (std::uint8_t& m : mask) m = d.in(0, 3) == 0 ? 0 : static_cast<std::uint8_t>(d.bits());
      // Shades mostly inside (whole vector groups) in one case in two, anywhere in the others.
      const bool near = variant % 4 >= 2;
      for (int row = 0; row < pic.h; ++row) {
        Shades shades(pic.w);
        for (int col = 0; col < pic.w; ++col) {
          const double strengths[] = {0.0, 1.0, -0.25, 1.5, 0.999, d.unit()};
          const int fy = near ? 64 * std::min(row, pic.h - 2) + d.in(0, 63) : position(d, row, pic.h);
          const int fx = near ? 64 * std::min(col, pic.w - 2) + d.in(0, 63) : position(d, col, pic.w);
          shades.view().set(col, {d.in(0, 255), fy, fx, strengths[d.in(0, 5)]});
        }
        testing::TestImage expected = src;
        PassFrame f = testing::frameFor(ParameterSet{}, src, expected, variant % 3 == 0 ? nullptr : mask.data(), pic.w);
        f.row = row;
        math::forceBatchLevel(math::Level::scalar);
        rowOutputs(sc, *tones, f, 0, pic.w, shades.view());
        digest.add(expected.pixels);
        for (math::Level level : math::kLevels) {
          if (level == math::Level::scalar || !math::forceBatchLevel(level)) continue;
          for (int begin : {0, std::min(3, pic.w)}) {
            testing::TestImage out = src;
            f.dst = out.pixels.data();
            rowOutputs(sc, *tones, f, 0, begin, shades.view());
            rowOutputs(sc, *tones, f, begin, pic.w, shades.view());
            digest.differing += out.pixels != expected.pixels;
          }
        }
      }
    }
  return digest;
}

Digest wholePictures() {
  Digest digest;
  std::vector<ParameterSet> settings;
  for (const test::BuiltinPreset& preset : test::kBuiltinTable) {
    ParameterSet p{};
    std::copy(preset.values.begin(), preset.values.end(), p.begin());
    settings.push_back(p);
  }
  Draw d(34);
  for (int n = 0; n < 12; ++n) {
    ParameterSet p{};
    for (int i = 0; i < kParamCount; ++i) p[i] = d.in(0, maxStoredValue(i));
    settings.push_back(p);
  }
  auto model = std::make_unique<RippleModel>();
  for (const ParameterSet& setting : settings)
    for (int channels : {3, 4})
      for (bool masked : {false, true}) {
        const testing::TestImage src = testing::syntheticImage(83, 47, channels);
        const std::vector<std::uint8_t> mask = test::holeyMask(src.width, src.height);
        testing::TestImage expected = src;
        PassFrame f = testing::frameFor(setting, src, expected, masked ? mask.data() : nullptr, src.width);
        math::forceBatchLevel(math::Level::scalar);
        if (!testing::renderDirect(*model, f)) {
          ++digest.differing;
          continue;
        }
        digest.add(expected.pixels);
        for (math::Level level : math::kLevels) {
          if (level == math::Level::scalar || !math::forceBatchLevel(level)) continue;
          digest.differing += testing::renderByRows(*model, setting, src, masked ? &mask : nullptr, src.width).pixels !=
                              expected.pixels;
        }
      }
  return digest;
}

}  // namespace
}  // namespace ondamere::model

// Prints the output stage's lines (called by math_identity's main).
void printOutputIdentity() {
  namespace math = ondamere::math;
  const math::Level start = math::batchLevel();
  ondamere::model::rowsOfShades().print("rowOutputs");
  ondamere::model::wholePictures().print("pictures");
  math::forceBatchLevel(start);
}
