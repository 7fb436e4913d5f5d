// SPDX-License-Identifier: MIT
// The output stage alone (four taps through the tone table) at each vector unit, on a 12-megapixel
// picture whose taps lie up to a given number of pixels from their own (random, fixed seed).
//   build/release/bench/ondamere_bench --benchmark_filter=RowOutputs
// Arguments: vector unit (0 per pixel, 2 AVX2), largest displacement in pixels, channels.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "model/math/functions.h"
#include "model/row_outputs.h"

namespace ondamere::model {
namespace {

void BM_RowOutputs(benchmark::State& state) {
  const auto level = static_cast<math::Level>(state.range(0));
  const int reach = static_cast<int>(state.range(1)), channels = static_cast<int>(state.range(2));
  const int w = 4000, h = 3000;
  const math::Level start = math::batchLevel();
  if (!math::forceBatchLevel(level)) {
    state.SkipWithError("this CPU lacks the vector unit");
    return;
  }
  std::vector<std::uint8_t> src(static_cast<std::size_t>(w) * h * channels), dst(src.size());
  std::mt19937 rng(7);
  for (std::uint8_t& b : src) b = static_cast<std::uint8_t>(rng());
  auto tones = std::make_unique<ToneTable>();
  for (std::uint8_t& e : tones->entries) e = static_cast<std::uint8_t>(rng());
  // One row of shades serves every row: positions relative to the row.
  std::vector<PixelShade> offsets(static_cast<std::size_t>(w)), shades(offsets.size());
  std::uniform_int_distribution<int> shift(-64 * reach, 64 * reach);
  for (int c = 0; c < w; ++c) offsets[static_cast<std::size_t>(c)] = {static_cast<int>(rng() % 256), shift(rng), 64 * c + shift(rng), 0.5};
  ShadingScalars sc;
  PassFrame f;
  f.src = src.data();
  f.dst = dst.data();
  f.channels = channels;
  f.width = w;
  f.height = h;
  f.rowBytes = w * channels;
  for (auto _ : state) {
    for (f.row = 0; f.row < h; ++f.row) {
      for (std::size_t c = 0; c < shades.size(); ++c) shades[c] = offsets[c], shades[c].fy += 64 * f.row;
      rowOutputs(sc, *tones, f, 0, w, shades.data());
    }
    benchmark::DoNotOptimize(dst.data());
  }
  state.SetItemsProcessed(state.iterations() * w * h);
  math::forceBatchLevel(start);
}

BENCHMARK(BM_RowOutputs)->ArgsProduct({{0, 2}, {0, 4, 40, 160}, {3, 4}})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ondamere::model
