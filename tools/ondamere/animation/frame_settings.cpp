// SPDX-License-Identifier: MIT
#include "animation/frame_settings.h"

#include <cstdint>

namespace ondamere::cli {
namespace {

// Nearest whole value of a + (b - a) * frame / last, halves up; all values are non-negative.
std::int64_t between(std::int64_t a, std::int64_t b, std::int64_t frame, std::int64_t last) {
  const std::int64_t scaled = a * (last - frame) + b * frame;
  return (2 * scaled + last) / (2 * last);
}

}  // namespace

ParameterSet frameParameters(const ParameterSet& first, const ParameterSet& last, int frame, int frames) {
  if (frames <= 1 || frame <= 0) return first;
  if (frame >= frames - 1) return last;
  ParameterSet params = first;
  for (const ParamInfo& p : kParams) {
    const auto i = static_cast<std::size_t>(p.index);
    const auto a = static_cast<std::uint32_t>(first[i]), b = static_cast<std::uint32_t>(last[i]);
    std::uint32_t value = 0;
    for (const SubField& f : subFields(p)) {
      const std::uint32_t fa = subFieldOf(a, f), fb = subFieldOf(b, f);
      const std::uint32_t v = f.discrete ? (2 * frame >= frames - 1 ? fb : fa)
                                         : static_cast<std::uint32_t>(between(fa, fb, frame, frames - 1));
      value |= v << f.shift;
    }
    params[i] = static_cast<std::int32_t>(value);
  }
  return params;
}

hosting::RecordBytes frameRecord(const hosting::RecordBytes& base, const ParameterSet& params) {
  std::vector<std::pair<int, std::int32_t>> all;
  for (const ParamInfo& p : kParams) all.emplace_back(p.index, params[static_cast<std::size_t>(p.index)]);
  return hosting::withChanges(base, all);
}

std::vector<int> frameOrder(int frames, bool loop) {
  std::vector<int> order;
  for (int k = 0; k < frames; ++k) order.push_back(k);
  if (loop)
    for (int k = frames - 2; k >= 1; --k) order.push_back(k);
  return order;
}

}  // namespace ondamere::cli
