// SPDX-License-Identifier: MIT
// The output stage alone (four taps through the tone table) at each vector unit, on a 12-megapixel
// picture whose taps lie up to a given number of pixels from their own (random, fixed seed).
//   build/release/bench/ondamere_bench --benchmark_filter=RowOutputs
// Arguments: vector unit (the level's number, each this build and CPU can run: 0 per pixel, 2 AVX2,
// 4 AVX-512, for now the AVX2 form; SSE2 has the per-pixel form and is left out), largest
// displacement in pixels, channels.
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
  const std::size_t n = static_cast<std::size_t>(w);
  std::vector<int> tone(n), fyOffset(n), fy(n), fx(n);
  std::vector<double> vis(n, 0.5);
  std::uniform_int_distribution<int> shift(-64 * reach, 64 * reach);
  for (std::size_t c = 0; c < n; ++c)
    tone[c] = static_cast<int>(rng() % 256), fyOffset[c] = shift(rng), fx[c] = 64 * static_cast<int>(c) + shift(rng);
  const RowShades shades{tone.data(), fy.data(), fx.data(), vis.data()};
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
      for (std::size_t c = 0; c < n; ++c) fy[c] = fyOffset[c] + 64 * f.row;
      rowOutputs(sc, *tones, f, 0, w, shades);
    }
    benchmark::DoNotOptimize(dst.data());
  }
  state.SetItemsProcessed(state.iterations() * w * h);
  math::forceBatchLevel(start);
}

std::vector<std::int64_t> supportedLevels() {
  std::vector<std::int64_t> out;
  for (math::Level level : math::kLevels)
    if (level != math::Level::sse2 && math::levelSupported(level)) out.push_back(static_cast<std::int64_t>(level));
  return out;
}

BENCHMARK(BM_RowOutputs)->ArgsProduct({supportedLevels(), {0, 4, 40, 160}, {3, 4}})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ondamere::model
