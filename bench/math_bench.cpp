// SPDX-License-Identifier: MIT
// Throughput of the model's mathematical functions against the C library's scalar ones, on the same
// inputs from the model's ranges: the scalar function, and the batch forms at each vector unit.
//   build/release/bench/ondamere_bench --benchmark_filter=Math
#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

#include "model/math/functions.h"

namespace ondamere::math {
namespace {

constexpr std::size_t kCount = 4096;

struct Inputs {
  std::vector<double> a, b;
  Inputs(double lo, double hi, double lo2 = 0, double hi2 = 0) {
    std::mt19937_64 rng(21);
    std::uniform_real_distribution<double> da(lo, hi), db(lo2, hi2);
    for (std::size_t i = 0; i < kCount; ++i) {
      a.push_back(da(rng));
      b.push_back(db(rng));
    }
  }
};

const Inputs& phases() { static const Inputs in(-2000, 2000); return in; }
const Inputs& lobes() { static const Inputs in(-16, 16); return in; }
const Inputs& distances() { static const Inputs in(-8, 8, -8, 8); return in; }
const Inputs& radii() { static const Inputs in(0, 64); return in; }
const Inputs& tones() { static const Inputs in(0.004, 1, -5, 2.7); return in; }

template <class F>
void scalarLoop(benchmark::State& state, const Inputs& in, F f) {
  std::vector<double> out(kCount);
  for (auto _ : state) {
    for (std::size_t i = 0; i < kCount; ++i) out[i] = f(in.a[i], in.b[i]);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kCount);
}

template <class F>
void batchLoop(benchmark::State& state, const Inputs& in, F f) {
  const Level start = batchLevel();
  if (!forceBatchLevel(static_cast<Level>(state.range(0)))) {
    state.SkipWithError("this CPU lacks the vector unit");
    return;
  }
  std::vector<double> out(kCount);
  for (auto _ : state) {
    f(in, out.data());
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  forceBatchLevel(start);
  state.SetItemsProcessed(state.iterations() * kCount);
}

// The batch benchmarks' argument: the level's number (0 scalar, 1 SSE2, 2 AVX2, 4 AVX-512), each
// level this build and CPU can run.
void everyLevel(benchmark::internal::Benchmark* b) {
  for (Level level : kLevels)
    if (levelSupported(level)) b->Arg(static_cast<int>(level));
}

#define ONDAMERE_MATH_BENCH(name, inputs, library, ours, batch)                                            \
  void BM_MathLibrary_##name(benchmark::State& s) { scalarLoop(s, inputs(), library); }                    \
  void BM_MathOurs_##name(benchmark::State& s) { scalarLoop(s, inputs(), ours); }                          \
  void BM_MathBatch_##name(benchmark::State& s) { batchLoop(s, inputs(), batch); }                         \
  BENCHMARK(BM_MathLibrary_##name);                                                                        \
  BENCHMARK(BM_MathOurs_##name);                                                                           \
  BENCHMARK(BM_MathBatch_##name)->Apply(everyLevel);

ONDAMERE_MATH_BENCH(cos, phases, [](double a, double) { return std::cos(a); },
                    [](double a, double) { return cos(a); },
                    [](const Inputs& in, double* out) { cosBatch(in.a.data(), out, kCount); })
ONDAMERE_MATH_BENCH(sin, lobes, [](double a, double) { return std::sin(a); },
                    [](double a, double) { return sin(a); },
                    [](const Inputs& in, double* out) { sinBatch(in.a.data(), out, kCount); })
ONDAMERE_MATH_BENCH(atan2, distances, [](double a, double b) { return std::atan2(a, b); },
                    [](double a, double b) { return atan2(a, b); },
                    [](const Inputs& in, double* out) { atan2Batch(in.a.data(), in.b.data(), out, kCount); })
ONDAMERE_MATH_BENCH(powHalf, radii, [](double a, double) { return std::pow(a, 0.5); },
                    [](double a, double) { return powHalf(a); },
                    [](const Inputs& in, double* out) { powHalfBatch(in.a.data(), out, kCount); })

void BM_MathLibrary_pow(benchmark::State& s) { scalarLoop(s, tones(), [](double a, double b) { return std::pow(a, b); }); }
void BM_MathOurs_pow(benchmark::State& s) { scalarLoop(s, tones(), [](double a, double b) { return pow(a, b); }); }
BENCHMARK(BM_MathLibrary_pow);
BENCHMARK(BM_MathOurs_pow);

}  // namespace
}  // namespace ondamere::math
