// SPDX-License-Identifier: MIT
// The output stage alone (four taps through the tone table) at each vector unit, on a 12-megapixel
// picture whose taps lie up to a given number of pixels from their own (random, fixed seed).
//   build/release/bench/ondamere_bench --benchmark_filter=RowOutputs
// Arguments: vector unit (the level's number, each this build and CPU can run: 0 per pixel, 2 AVX2,
// 4 AVX-512, which takes the AVX-512 form where the CPU has VBMI and the AVX2 form elsewhere; SSE2
// has the per-pixel form and is left out; 512 the AVX-512 form called directly), largest
// displacement in pixels, channels.
// BM_RowOutputsWaves: the same on a shade field like a wave preset's on a photograph (Pond on the
// 12-megapixel one: displacements up to about 150 pixels either way that change by about half a
// pixel from column to column, tones that drift slowly), where a row's taps wander over some 300
// source rows. Arguments: vector unit, amplitude in pixels, channels.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "model/math/functions.h"
#include "model/row_outputs.h"
#include "model/row_outputs_avx512.h"

namespace ondamere::model {
namespace {

using RowOutputsForm = void (*)(const ShadingScalars&, const ToneTable&, const PassFrame&, std::int32_t, std::int32_t,
                                const RowShades&);

// The form of the first argument, or nullptr (the benchmark skipped) where this CPU lacks it.
RowOutputsForm formOf(benchmark::State& state) {
  if (state.range(0) == 512) {
#ifdef ONDAMERE_X86_BATCHES
    if (rowOutputsAvx512Supported()) return rowOutputsAvx512;
#endif
  } else if (math::forceBatchLevel(static_cast<math::Level>(state.range(0)))) {
    return rowOutputs;
  }
  state.SkipWithError("this CPU lacks the vector unit");
  return nullptr;
}

void BM_RowOutputs(benchmark::State& state) {
  const int reach = static_cast<int>(state.range(1)), channels = static_cast<int>(state.range(2));
  const int w = 4000, h = 3000;
  const math::Level start = math::batchLevel();
  const RowOutputsForm form = formOf(state);
  if (!form) return;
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
      form(sc, *tones, f, 0, w, shades);
    }
    benchmark::DoNotOptimize(dst.data());
  }
  state.SetItemsProcessed(state.iterations() * w * h);
  math::forceBatchLevel(start);
}

// Every level this build and CPU can run but SSE2 (the per-pixel form again), and the AVX-512 form
// called directly.
std::vector<std::int64_t> forms() {
  std::vector<std::int64_t> out;
  for (math::Level level : math::kLevels)
    if (level != math::Level::sse2 && math::levelSupported(level)) out.push_back(static_cast<std::int64_t>(level));
  out.push_back(512);
  return out;
}

BENCHMARK(BM_RowOutputs)->ArgsProduct({forms(), {0, 4, 40, 160}, {3, 4}})->Unit(benchmark::kMillisecond);

// A wave of period `period` pixels and amplitude `amplitude` (in 64ths), over period + extra
// entries so that any window of `extra` entries starting before `period` is in range.
std::vector<int> waveTable(int period, double amplitude, int extra) {
  std::vector<int> t(static_cast<std::size_t>(period + extra));
  for (std::size_t i = 0; i < t.size(); ++i)
    t[i] = static_cast<int>(std::lround(amplitude * std::sin(6.283185307179586 * static_cast<double>(i) / period)));
  return t;
}

void BM_RowOutputsWaves(benchmark::State& state) {
  const int amplitude = static_cast<int>(state.range(1)), channels = static_cast<int>(state.range(2));
  const int w = 4000, h = 3000;
  const math::Level start = math::batchLevel();
  const RowOutputsForm form = formOf(state);
  if (!form) return;
  std::vector<std::uint8_t> src(static_cast<std::size_t>(w) * h * channels), dst(src.size());
  std::mt19937 rng(7);
  for (std::uint8_t& b : src) b = static_cast<std::uint8_t>(rng());
  auto tones = std::make_unique<ToneTable>();
  for (std::uint8_t& e : tones->entries) e = static_cast<std::uint8_t>(rng());
  // Two crossing waves for each displacement, one for the tone; each row starts further along.
  const double a = 64.0 * amplitude;
  const std::vector<int> y1 = waveTable(1200, 0.6 * a, w), y2 = waveTable(1700, 0.4 * a, w);
  const std::vector<int> x1 = waveTable(1500, 0.6 * a, w), x2 = waveTable(1100, 0.4 * a, w);
  const std::vector<int> t1 = waveTable(2500, 127.0, w);
  const std::size_t n = static_cast<std::size_t>(w);
  std::vector<int> tone(n), fy(n), fx(n);
  std::vector<double> vis(n, 0.5);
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
      const int* ya = y1.data() + f.row % 1200;
      const int* yb = y2.data() + (1700 - f.row % 1700) % 1700;
      const int* xa = x1.data() + (2 * f.row) % 1500;
      const int* xb = x2.data() + (1100 - f.row % 1100) % 1100;
      const int* ta = t1.data() + f.row % 2500;
      for (std::size_t c = 0; c < n; ++c) {
        fy[c] = 64 * f.row + ya[c] + yb[c];
        fx[c] = 64 * static_cast<int>(c) + xa[c] + xb[c];
        tone[c] = 128 + ta[c];
      }
      form(sc, *tones, f, 0, w, shades);
    }
    benchmark::DoNotOptimize(dst.data());
  }
  state.SetItemsProcessed(state.iterations() * w * h);
  math::forceBatchLevel(start);
}

BENCHMARK(BM_RowOutputsWaves)->ArgsProduct({forms(), {150}, {3, 4}})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ondamere::model
