#include "progress_bar.h"

namespace ondamere::cli {

void ProgressBar::report(std::int32_t done, std::int32_t total) {
  share_.report(done, total);
  draw();
}

void ProgressBar::draw() {
  if (!out_) return;
  int percent = static_cast<int>(share_.fraction() * 100.0);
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
