// SPDX-License-Identifier: MIT
// Cost per pixel of the whole shading (pixel by pixel, and a row at a time) against the height
// evaluation alone, at the same points.
//   build/release/bench/ondamere_bench --benchmark_filter=Model
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "model/model_driver.h"
#include "model/pixel_shading.h"

namespace ondamere::model {
namespace {

constexpr int kSide = 500;

struct Fixture {
  std::vector<std::uint8_t> src, dst;
  std::unique_ptr<RippleModel> model = std::make_unique<RippleModel>();
  PassFrame frame;

  Fixture() : src(kSide * kSide * 3), dst(kSide * kSide * 3) {
    for (std::size_t i = 0; i < src.size(); ++i) src[i] = static_cast<std::uint8_t>(i * 7 % 251);
    frame.params = testing::rippleSetting();
    frame.src = src.data();
    frame.dst = dst.data();
    frame.width = frame.height = kSide;
    frame.rowBytes = kSide * 3;
  }
};

void BM_ModelShadingPerPixel(benchmark::State& state) {
  Fixture fx;
  PassFrame& f = fx.frame;
  for (auto _ : state) {
    prepareModel(*fx.model, f);
    for (f.row = 0, f.v = 0.0; f.row < f.height; ++f.row, f.v = f.v + f.stepV) beginRow(*fx.model, f);
    for (f.row = 0, f.v = 0.0; f.row < f.height; ++f.row, f.v = f.v + f.stepV)
      for (f.col = 0, f.u = 0.0; f.col < f.width; ++f.col, f.u = f.u + f.stepU) shadePixel(*fx.model, f);
    releaseRowCaches(*fx.model);
    benchmark::DoNotOptimize(fx.dst.data());
  }
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

void BM_ModelShadingByRows(benchmark::State& state) {
  Fixture fx;
  PassFrame& f = fx.frame;
  RippleModel& m = *fx.model;
  for (auto _ : state) {
    prepareModel(m, f);
    for (f.row = 0, f.v = 0.0; f.row < f.height; ++f.row, f.v = f.v + f.stepV) beginRow(m, f);
    for (f.row = 0, f.v = 0.0; f.row < f.height; ++f.row, f.v = f.v + f.stepV) {
      f.col = 0;
      f.u = 0.0;
      shadeRow(m.setup, m.tones, m.rows, f, f.width);
    }
    releaseRowCaches(m);
    benchmark::DoNotOptimize(fx.dst.data());
  }
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

void BM_ModelHeightOnlyPerPixel(benchmark::State& state) {
  Fixture fx;
  PassFrame& f = fx.frame;
  for (auto _ : state) {
    prepareModel(*fx.model, f);
    double sum = 0;
    for (f.row = 0, f.v = 0.0; f.row < f.height; ++f.row, f.v = f.v + f.stepV)
      for (f.col = 0, f.u = 0.0; f.col < f.width; ++f.col, f.u = f.u + f.stepU)
        sum += combinedHeight(fx.model->setup.waves, f.v, f.u).height;
    releaseRowCaches(*fx.model);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kSide * kSide);
}

BENCHMARK(BM_ModelShadingPerPixel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModelShadingByRows)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModelHeightOnlyPerPixel)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ondamere::model
