// SPDX-License-Identifier: MIT
// The final pass over a 3-megapixel image, on one thread and on several.
//   build/release/bench/ondamere_bench --benchmark_filter=FinalPass
#include <benchmark/benchmark.h>

#include <memory>
#include <thread>
#include <vector>

#include "engine/final_pass.h"
#include "model/model_driver.h"

namespace ondamere {
namespace {

void BM_FinalPass(benchmark::State& state) {
  const int w = 2000, h = 1500, threads = static_cast<int>(state.range(0));
  std::vector<std::uint8_t> src(static_cast<std::size_t>(w) * h * 3), dst(src.size());
  for (std::size_t i = 0; i < src.size(); ++i) src[i] = static_cast<std::uint8_t>(i * 7 % 251);
  auto m = std::make_unique<model::RippleModel>();
  model::PassFrame f;
  f.params = model::testing::rippleSetting();
  for (auto _ : state) {
    f.src = src.data();
    f.dst = dst.data();
    f.channels = 3;
    f.width = w;
    f.height = h;
    f.rowBytes = w * 3;
    f.stepV = 1.0 / h;
    f.stepU = 1.0 / w;
    benchmark::DoNotOptimize(runFinalPass(*m, f, HostCalls{}, threads));
  }
  state.SetItemsProcessed(state.iterations() * w * h);
}

BENCHMARK(BM_FinalPass)->Arg(1)->Arg(static_cast<int>(std::thread::hardware_concurrency()))
    ->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace ondamere
