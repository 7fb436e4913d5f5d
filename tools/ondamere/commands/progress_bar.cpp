// SPDX-License-Identifier: MIT
#include "commands/progress_bar.h"

#include <algorithm>

namespace ondamere::cli {

void ProgressBar::report(std::int32_t done, std::int32_t total) {
  share_.report(done, total);
  fraction_ = std::max(fraction_, std::min(1.0, (pass_ + share_.fraction()) / passes_));
  draw();
}

void ProgressBar::beginPass(int index, int count) {
  pass_ = index;
  passes_ = std::max(count, 1);
  share_ = hosting::ProgressShare(sweeps_);
  fraction_ = std::max(fraction_, std::min(1.0, static_cast<double>(pass_) / passes_));
  draw();
}

void ProgressBar::draw() {
  if (!out_) return;
  int percent = static_cast<int>(fraction_ * 100.0);
  if (percent == drawnPercent_) return;
  drawnPercent_ = percent;
  constexpr int kCells = 40;
  int filled = percent * kCells / 100;
  char bar[kCells + 1];
  for (int i = 0; i < kCells; ++i) bar[i] = i < filled ? '#' : '.';
  bar[kCells] = '\0';
  std::fprintf(out_, "\r[%s] %3d%%", bar, percent);
  std::fflush(out_);
}

void ProgressBar::clear() {
  if (!out_ || drawnPercent_ < 0) return;
  std::fprintf(out_, "\r\033[K");
  std::fflush(out_);
  drawnPercent_ = -1;
}

}  // namespace ondamere::cli
