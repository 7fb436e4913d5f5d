// SPDX-License-Identifier: MIT
#include "engine/area_reduction.h"

#include <memory>
#include <new>

namespace ondamere {
namespace {

constexpr std::int32_t kMaxPlanes = 4;

// What one input position adds to the output sample k it falls in: its weight w (the part of it
// inside sample k, held as a float and at most 1) and whether sample k ends within it.
struct Step {
  double weight;
  bool ends;
};

// The steps of positions 0 to n - 1; they are the same for every row (or every column).
void stepsOf(std::int32_t n, double s, Step* out) {
  std::int32_t k = 0;
  for (std::int32_t x = 0; x < n; ++x) {
    const double end = (k + 1) * s;
    float w = static_cast<float>(end - x);
    if (w > 1) w = 1;
    out[x] = {w, end <= x + 1};
    if (out[x].ends) ++k;
  }
}

std::uint8_t mean(double acc, double s) {
  const double v = acc / s;
  return v >= 255.0 ? 255 : v > 0.0 ? static_cast<std::uint8_t>(v) : 0;  // limited before converting
}

// One sample added; when its output sample ends here, that sample is returned through `done`
// and the rest of the position starts the next one.
inline bool accumulate(double& acc, std::uint8_t val, const Step& step, double s, std::uint8_t& done) {
  acc = acc + val * step.weight;
  if (!step.ends) return false;
  done = mean(acc, s);
  acc = (1 - step.weight) * val;
  return true;
}

template <typename T>
std::unique_ptr<T[]> allocate(std::size_t n) {
  return std::unique_ptr<T[]>(new (std::nothrow) T[n > 0 ? n : 1]());
}

}  // namespace

std::int32_t reducedSide(std::int32_t side, float scale) {
  const double v = static_cast<double>(side) / scale;
  return v >= 2147483647.0 ? 2147483647 : v > 0.0 ? static_cast<std::int32_t>(v) : 0;
}

bool reduceArea(const std::uint8_t* input, const PlaneLayout& in, std::uint8_t* output, const PlaneLayout& out,
                std::int32_t planes, float scale) {
  if (planes < 1 || planes > kMaxPlanes || in.width <= 0 || in.height <= 0 || out.width <= 0 || out.height <= 0)
    return true;
  const double s = scale;
  const std::size_t rowSamples = std::size_t(out.width) * std::size_t(planes);
  auto across = allocate<Step>(std::size_t(in.width));
  auto down = allocate<Step>(std::size_t(in.height));
  auto row = allocate<std::uint8_t>(rowSamples);   // the intermediate row: one row's horizontal means
  auto column = allocate<double>(rowSamples);      // the vertical sums of every reduced column
  if (!across || !down || !row || !column) return false;
  stepsOf(in.width, s, across.get());
  stepsOf(in.height, s, down.get());

  std::int32_t k = 0;  // the reduced row being summed
  for (std::int32_t y = 0; y < in.height && k < out.height; ++y) {
    // Across input row y: the intermediate row; the unfinished sample at its end is dropped.
    const std::uint8_t* src = input + std::ptrdiff_t(y) * in.rowBytes;
    double acc[kMaxPlanes] = {};
    std::int32_t c = 0;
    for (std::int32_t x = 0; x < in.width && c < out.width; ++x, src += in.pixelStep) {
      bool ended = false;
      for (std::int32_t p = 0; p < planes; ++p)
        ended = accumulate(acc[p], src[p], across[std::size_t(x)], s, row[std::size_t(c) * planes + p]);
      if (ended) ++c;
    }
    // Down every reduced column: intermediate row y joins reduced row k.
    const Step& step = down[std::size_t(y)];
    std::uint8_t* dst = output + std::ptrdiff_t(k) * out.rowBytes;
    for (std::int32_t col = 0; col < out.width; ++col)
      for (std::int32_t p = 0; p < planes; ++p) {
        const std::size_t i = std::size_t(col) * planes + p;
        accumulate(column[i], row[i], step, s, dst[std::ptrdiff_t(col) * out.pixelStep + p]);
      }
    if (step.ends) ++k;
  }
  return true;
}

}  // namespace ondamere
