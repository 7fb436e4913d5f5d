#pragma once
// A progress bar on a terminal. The plug-in reports each of its sweeps from 0 towards the height;
// the bar gives each expected sweep an equal share and only ever moves forward.
#include <cstdint>
#include <cstdio>

namespace ondamere::cli {

class ProgressBar {
 public:
  // Draws on `terminal`; a null stream makes every call do nothing.
  explicit ProgressBar(std::FILE* terminal, int sweeps = 2) : out_(terminal), sweeps_(sweeps) {}
  ~ProgressBar() { clear(); }

  void report(std::int32_t done, std::int32_t total);
  void clear();  // erases the bar (once drawn)

  // The share of the work done so far, 0 to 1.
  double fraction() const { return fraction_; }

 private:
  void draw();

  std::FILE* out_;
  int sweeps_;
  int sweep_ = 0;
  std::int32_t lastDone_ = -1;
  double fraction_ = 0.0;
  int drawnPercent_ = -1;
};

}  // namespace ondamere::cli
