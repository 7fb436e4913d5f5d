#pragma once
// A progress bar on a terminal, drawn from the share of the pass done.
#include <cstdint>
#include <cstdio>

#include "hosting/progress_share.h"

namespace ondamere::cli {

class ProgressBar {
 public:
  // Draws on `terminal`; a null stream makes every call do nothing.
  explicit ProgressBar(std::FILE* terminal, int sweeps = 2) : out_(terminal), share_(sweeps) {}
  ~ProgressBar() { clear(); }

  void report(std::int32_t done, std::int32_t total);
  void clear();  // erases the bar (once drawn)

  // The share of the work done so far, 0 to 1.
  double fraction() const { return share_.fraction(); }

 private:
  void draw();

  std::FILE* out_;
  hosting::ProgressShare share_;
  int drawnPercent_ = -1;
};

}  // namespace ondamere::cli
