// SPDX-License-Identifier: MIT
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

#include <spng.h>

#include "pictures/codecs.h"
#include "pictures/image_io.h"
#include "pictures/png_decoder.h"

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
  for (auto _ : state) writePng(sink.get(), "/dev/null", *image, 6, threads, {});
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(image->pixels.size()));
}
BENCHMARK(BM_PngWrite)->Arg(1)->Arg(static_cast<int>(std::thread::hardware_concurrency()))
    ->Unit(benchmark::kMillisecond)->UseRealTime();

// The readers on the photograph: 0 libpng's rows, 1 the whole-file decoder with libdeflate (what
// the command uses), 2 libspng, to compare.
void BM_PngRead(benchmark::State& state) {
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(photoPath().c_str(), "rb"));
  if (!file) return state.SkipWithError(("cannot read " + photoPath()).c_str());
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::rewind(file.get());
    switch (state.range(0)) {
      case 0: bytes = readPngWithLibpng(file.get(), photoPath(), Want::Colour, ExitCode::InputImage).pixels.size(); break;
      case 1: bytes = readPng(file.get(), photoPath(), Want::Colour, ExitCode::InputImage).pixels.size(); break;
      default: {
        std::vector<std::uint8_t> data;
        std::uint8_t buffer[65536];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;)
          data.insert(data.end(), buffer, buffer + got);
        spng_ctx* ctx = spng_ctx_new(0);
        spng_set_png_buffer(ctx, data.data(), data.size());
        std::size_t size = 0;
        std::vector<std::uint8_t> pixels;
        if (spng_decoded_image_size(ctx, SPNG_FMT_RGB8, &size) == 0) {
          pixels.resize(size);
          if (spng_decode_image(ctx, pixels.data(), size, SPNG_FMT_RGB8, SPNG_DECODE_TRNS) != 0) pixels.clear();
        }
        spng_ctx_free(ctx);
        if (pixels.empty()) return state.SkipWithError("libspng failed");
        bytes = pixels.size();
      }
    }
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_PngRead)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace ondamere::cli
