// SPDX-License-Identifier: MIT
// The final pass over a 3-megapixel image, on one thread and on several.
//   build/release/bench/ondamere_bench --benchmark_filter=FinalPass
// BM_FinalPassParts/N is the N-thread pass with its time taken apart (PassTrace), in ms a pass
// averaged over a thread: serial_ms before the workers start (prepare_ms, tones_ms, sweep_ms,
// bands_ms of it), late_ms until a worker starts, restore_ms of band start states, shade_ms of
// shading, gaps_ms between a worker's runs of rows, tail_ms from a worker's last row to the end of
// the sweep, after_ms after it; runs is the number of start states restored.
// BM_FinalPassParts/N/1 is the same at 12 megapixels, /N/2 at 12 megapixels on a pool kept
// between passes (as the command and the dialog have it: threads start once).
// BM_FinalPassCopiesAtOnce/N runs N one-thread passes at once, each on its own copy of the image:
// the ceiling of the N-thread pass is N x BM_FinalPass/1 / this (the machine's shared caches,
// memory and clock, not our code).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "engine/final_pass.h"
#include "model/model_driver.h"

namespace ondamere {
namespace {

constexpr int kWidth = 2000, kHeight = 1500;

struct Picture {
  int width, height;
  std::vector<std::uint8_t> src, dst;
  std::unique_ptr<model::RippleModel> model = std::make_unique<model::RippleModel>();
  model::PassFrame frame;
  WorkerPool* pool = nullptr;  // null: threads of its own for each pass

  explicit Picture(int w = kWidth, int h = kHeight)
      : width(w), height(h), src(static_cast<std::size_t>(w) * h * 3), dst(src.size()) {
    for (std::size_t i = 0; i < src.size(); ++i) src[i] = static_cast<std::uint8_t>(i * 7 % 251);
    frame.params = model::testing::rippleSetting();
  }
  std::int16_t run(int threads, PassTrace* trace = nullptr) {
    model::PassFrame& f = frame;
    f.src = src.data();
    f.dst = dst.data();
    f.channels = 3;
    f.width = width;
    f.height = height;
    f.rowBytes = width * 3;
    f.stepV = 1.0 / height;
    f.stepU = 1.0 / width;
    return pool ? runFinalPass(*model, f, HostCalls{}, *pool, threads, trace)
                : runFinalPass(*model, f, HostCalls{}, threads, trace);
  }
};

int everyCore() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

void BM_FinalPass(benchmark::State& state) {
  Picture p;
  const int threads = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(p.run(threads));
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight);
}
BENCHMARK(BM_FinalPass)->Arg(1)->Arg(everyCore())->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FinalPassParts(benchmark::State& state) {
  // range(1): 1 for the 12-megapixel size (4000 x 3000), 2 for it on a pool kept between passes
  // (the command's and the dialog's case: threads start once).
  Picture p(state.range(1) ? 4000 : kWidth, state.range(1) ? 3000 : kHeight);
  WorkerPool kept;
  if (state.range(1) == 2) p.pool = &kept;
  const int threads = static_cast<int>(state.range(0));
  using Ms = std::chrono::duration<double, std::milli>;
  auto ms = [](PassTrace::Time a, PassTrace::Time b) { return Ms(b - a).count(); };
  double serial = 0, prepare = 0, tones = 0, sweep = 0, bands = 0, late = 0, restore = 0, shade = 0, gaps = 0,
         tail = 0, after = 0, runs = 0;
  PassTrace trace;
  for (auto _ : state) {
    trace.runs.clear();
    benchmark::DoNotOptimize(p.run(threads, &trace));
    const PassTrace& t = trace;
    serial += ms(t.begin, t.started);
    prepare += ms(t.begin, t.prepared);
    tones += ms(t.prepared, t.tonesBuilt);
    sweep += ms(t.tonesBuilt, t.firstSweep);
    bands += ms(t.firstSweep, t.started);
    after += ms(t.shaded, t.end);
    runs += static_cast<double>(std::count_if(t.runs.begin(), t.runs.end(),
                                              [](const PassTrace::Run& r) { return r.restored != r.begin; }));
    const int workers = std::max<int>(1, static_cast<int>(t.workerStart.size()));
    for (int w = 0; w < static_cast<int>(t.workerStart.size()); ++w) {
      double busy = 0;
      PassTrace::Time last = t.workerStart[static_cast<std::size_t>(w)];
      for (const PassTrace::Run& r : t.runs) {
        if (r.worker != w) continue;
        restore += ms(r.begin, r.restored) / workers;
        shade += ms(r.restored, r.end) / workers;
        busy += ms(r.begin, r.end);
        last = std::max(last, r.end);
      }
      late += ms(t.started, t.workerStart[static_cast<std::size_t>(w)]) / workers;
      gaps += (ms(t.workerStart[static_cast<std::size_t>(w)], last) - busy) / workers;
      tail += ms(last, t.shaded) / workers;
    }
    if (t.workerStart.empty()) shade += ms(t.started, t.shaded);
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["serial_ms"] = serial / n;
  state.counters["prepare_ms"] = prepare / n;
  state.counters["tones_ms"] = tones / n;
  state.counters["sweep_ms"] = sweep / n;
  state.counters["bands_ms"] = bands / n;
  state.counters["late_ms"] = late / n;
  state.counters["restore_ms"] = restore / n;
  state.counters["shade_ms"] = shade / n;
  state.counters["gaps_ms"] = gaps / n;
  state.counters["tail_ms"] = tail / n;
  state.counters["after_ms"] = after / n;
  state.counters["runs"] = runs / n;
  state.SetItemsProcessed(state.iterations() * p.width * p.height);
}
BENCHMARK(BM_FinalPassParts)
    ->ArgsProduct({{1, everyCore()}, {0, 1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_FinalPassCopiesAtOnce(benchmark::State& state) {
  const int copies = static_cast<int>(state.range(0));
  std::vector<Picture> pictures(static_cast<std::size_t>(copies));
  std::atomic<int> round{0}, done{0};
  std::atomic<bool> quit{false};
  std::vector<std::thread> threads;
  for (int i = 1; i < copies; ++i)
    threads.emplace_back([&, i] {
      for (int seen = 0;;) {
        while (round.load() == seen && !quit) std::this_thread::yield();
        if (quit) return;
        seen = round.load();
        pictures[static_cast<std::size_t>(i)].run(1);
        ++done;
      }
    });
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    done = 0;
    ++round;
    pictures[0].run(1);
    ++done;
    while (done.load() < copies) std::this_thread::yield();
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
  quit = true;
  for (std::thread& t : threads) t.join();
  state.SetItemsProcessed(state.iterations() * kWidth * kHeight * copies);
}
BENCHMARK(BM_FinalPassCopiesAtOnce)->Arg(everyCore())->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
}  // namespace ondamere
