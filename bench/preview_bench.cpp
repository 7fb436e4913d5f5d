// SPDX-License-Identifier: MIT
// The live preview: a preview pass of the sample photograph reduced to 500 x 375 (the cooperative
// pass, with its checkpoints polling an empty queue) beside the final pass of the same image on one
// thread; and the reduction of a 12-megapixel image into the preview beside one summing sweep over
// the same bytes (each byte added once into a double, the floor of any area average).
//   build/release/bench/ondamere_bench --benchmark_filter='Preview|Reduc|Summing|SameImage'
// All four run on one thread; compare their CPU times (the real time of a busy machine says less).
// BM_PreviewPassOnEveryCore is the preview pass on every core, in real time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

#include "engine/area_reduction.h"
#include "engine/dialog_side.h"
#include "engine/final_pass.h"
#include "engine/preview_buffers.h"
#include "engine/render_engine.h"
#include "host/filter_record.h"
#include "pictures/image_io.h"
#include "model/model_driver.h"
#include "platform/dialog_template.h"
#include "platform/window.h"
#include "engine/filter_run.h"

namespace ondamere {
namespace {

constexpr int kPreviewWidth = 500, kPreviewHeight = 375, kChannels = 3;

// The sample photograph (1000 x 750) reduced at scale 2, in rows of 500 pixels as the preview keeps it.
const std::vector<std::uint8_t>& reducedPhotograph() {
  static const std::vector<std::uint8_t> reduced = [] {
    const cli::Image photo = cli::readPicture(ONDAMERE_SAMPLE_PHOTOGRAPH);
    std::vector<std::uint8_t> out(std::size_t(kPreviewWidth) * kPreviewHeight * kChannels);
    reduceArea(photo.pixels.data(), {photo.width, photo.height, photo.width * kChannels, kChannels}, out.data(),
               {kPreviewWidth, kPreviewHeight, kPreviewWidth * kChannels, kChannels}, kChannels, 2.0f);
    return out;
  }();
  return reduced;
}

// Two settings one decay step apart, taken in turn, so that no pass is skipped as unchanged.
ParameterSet settingOf(std::int64_t iteration) {
  ParameterSet p = model::testing::rippleSetting();
  p[wave1Decay] += static_cast<std::int32_t>(iteration & 1);
  return p;
}

class BenchControls : public ParameterControls {
 public:
  std::int32_t getValue(int index) override { return values[std::size_t(index)]; }
  void setValue(int index, std::int32_t value) override { values[std::size_t(index)] = value; }
  ParameterSet values;
};

// A dialog with a real window whose queue stays empty: every checkpoint polls it.
class BenchDialog : public DialogSide {
 public:
  BenchDialog() {
    platform::DialogTemplate t;
    t.width = t.height = 100;
    window = platform::createDialog(nullptr, t, nullptr, [](platform::Window*, std::uint32_t, platform::WParam, platform::LParam) -> std::intptr_t { return 0; }, 0);
  }
  ~BenchDialog() override { platform::destroyWindow(window); }
  platform::Window* dialogWindow() override { return window; }
  bool routeMouse(platform::Window*, std::uint32_t, platform::WParam, platform::LParam) override { return false; }
  void repaintPreview(PreviewBuffers&) override {}
  ParameterControls* parameterControls() override { return &controls; }
  platform::Window* window = nullptr;
  BenchControls controls;
};

void previewPasses(benchmark::State& state, int threads) {
  std::vector<std::uint8_t> source = reducedPhotograph(), output(source.size());
  PreviewBuffers preview;
  preview.source = source.data();
  preview.output = output.data();
  preview.imageWidth = preview.displayWidth = kPreviewWidth;
  preview.imageHeight = kPreviewHeight;
  preview.sourceLoaded = true;
  BenchDialog dialog;
  host::FilterRecord host{};
  FilterRun filterRun;
  filterRun.channelCount = kChannels;
  filterRun.host = &host;
  filterRun.dialog = &dialog;
  filterRun.preview = &preview;
  auto module = std::make_unique<EngineModuleState>();
  RenderEngine engine(filterRun, *module);
  engine.setThreads(threads);
  std::int64_t n = 0;
  for (auto _ : state) {
    dialog.controls.values = settingOf(n++);
    benchmark::DoNotOptimize(engine.renderPass());
  }
  state.SetItemsProcessed(state.iterations() * kPreviewWidth * kPreviewHeight);
}
void BM_PreviewPass(benchmark::State& state) { previewPasses(state, 1); }
BENCHMARK(BM_PreviewPass)->Unit(benchmark::kMillisecond);

// The same on every core: real time, against BM_PreviewPass's real time.
void BM_PreviewPassOnEveryCore(benchmark::State& state) {
  previewPasses(state, static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
}
BENCHMARK(BM_PreviewPassOnEveryCore)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FinalPassSameImage(benchmark::State& state) {
  const std::vector<std::uint8_t>& source = reducedPhotograph();
  std::vector<std::uint8_t> output(source.size());
  auto m = std::make_unique<model::RippleModel>();
  model::PassFrame f;
  std::int64_t n = 0;
  for (auto _ : state) {
    f.params = settingOf(n++);
    f.src = source.data();
    f.dst = output.data();
    f.channels = kChannels;
    f.width = kPreviewWidth;
    f.height = kPreviewHeight;
    f.rowBytes = kPreviewWidth * kChannels;
    f.stepV = 1.0 / kPreviewHeight;
    f.stepU = 1.0 / kPreviewWidth;
    benchmark::DoNotOptimize(runFinalPass(*m, f, HostCalls{}, 1));
  }
  state.SetItemsProcessed(state.iterations() * kPreviewWidth * kPreviewHeight);
}
BENCHMARK(BM_FinalPassSameImage)->Unit(benchmark::kMillisecond);

constexpr int kLargeWidth = 4000, kLargeHeight = 3000;  // 12 megapixels, scale 8 into 500 x 375

const std::vector<std::uint8_t>& largeImage() {
  static const std::vector<std::uint8_t> pixels = [] {
    std::vector<std::uint8_t> p(std::size_t(kLargeWidth) * kLargeHeight * kChannels);
    for (std::size_t i = 0; i < p.size(); ++i) p[i] = static_cast<std::uint8_t>(i * 7 % 251);
    return p;
  }();
  return pixels;
}

void BM_ReductionOf12Megapixels(benchmark::State& state) {
  const std::vector<std::uint8_t>& input = largeImage();
  std::vector<std::uint8_t> output(std::size_t(kPreviewWidth) * kPreviewHeight * kChannels);
  for (auto _ : state) {
    benchmark::DoNotOptimize(reduceArea(input.data(), {kLargeWidth, kLargeHeight, kLargeWidth * kChannels, kChannels},
                                        output.data(),
                                        {kPreviewWidth, kPreviewHeight, kPreviewWidth * kChannels, kChannels},
                                        kChannels, 8.0f));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t(input.size()));
}
BENCHMARK(BM_ReductionOf12Megapixels)->Unit(benchmark::kMillisecond);

void BM_SummingSweepOf12Megapixels(benchmark::State& state) {
  const std::vector<std::uint8_t>& input = largeImage();
  for (auto _ : state) {
    double sums[kChannels] = {};
    for (std::size_t i = 0; i < input.size(); i += kChannels)
      for (int p = 0; p < kChannels; ++p) sums[p] = sums[p] + input[i + std::size_t(p)];
    benchmark::DoNotOptimize(sums);
  }
  state.SetBytesProcessed(state.iterations() * std::int64_t(input.size()));
}
BENCHMARK(BM_SummingSweepOf12Megapixels)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace ondamere
