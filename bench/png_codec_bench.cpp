// PNG writing and reading of the `ondamere` command on a photograph (ONDAMERE_BENCH_PNG, default
// build/bench/dragonfly-12mp.png, which bench/compare.sh makes):
//   build/release/bench/ondamere_bench --benchmark_filter=Png
// Writing goes to /dev/null, so the figures are the codecs' alone.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "codecs.h"
#include "image_io.h"

namespace ondamere::cli {
namespace {

std::string photoPath() {
  const char* given = std::getenv("ONDAMERE_BENCH_PNG");
  return given ? given : "build/bench/dragonfly-12mp.png";
}

const Image* photo() {
  static const std::optional<Image> image = []() -> std::optional<Image> {
    try {
      return readPicture(photoPath());
    } catch (const std::exception&) {
      return std::nullopt;
    }
  }();
  return image ? &*image : nullptr;
}

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

void BM_PngWrite(benchmark::State& state) {
  const Image* image = photo();
  if (!image) return state.SkipWithError(("cannot read " + photoPath()).c_str());
  const int threads = static_cast<int>(state.range(0));
  std::unique_ptr<std::FILE, FileCloser> sink(std::fopen("/dev/null", "wb"));
  for (auto _ : state) writePng(sink.get(), "/dev/null", *image, 6, threads);
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(image->pixels.size()));
}
BENCHMARK(BM_PngWrite)->Arg(1)->Arg(static_cast<int>(std::thread::hardware_concurrency()))
    ->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace ondamere::cli
