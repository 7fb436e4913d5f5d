// SPDX-License-Identifier: MIT
#pragma once
// A progress bar on a terminal, drawn from the share of the pass done. One bar can cover several
// passes, each with an equal share; it only ever moves forward.
#include <cstdint>
#include <cstdio>

#include "hosting/progress_share.h"

namespace ondamere::cli {

class ProgressBar {
 public:
  // Draws on `terminal`; a null stream makes every call do nothing.
  explicit ProgressBar(std::FILE* terminal, int sweeps = 2) : out_(terminal), sweeps_(sweeps), share_(sweeps) {}
  ~ProgressBar() { clear(); }

  void report(std::int32_t done, std::int32_t total);
  // Several passes under one bar: pass `index` of `count` (from 0) starts.
  void beginPass(int index, int count);
  void clear();  // erases the bar (once drawn)

  // The share of the work done so far, 0 to 1.
  double fraction() const { return fraction_; }

 private:
  void draw();

  std::FILE* out_;
  int sweeps_;
  hosting::ProgressShare share_;
  int pass_ = 0;
  int passes_ = 1;
  double fraction_ = 0.0;
  int drawnPercent_ = -1;
};

}  // namespace ondamere::cli
