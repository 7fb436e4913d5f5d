// SPDX-License-Identifier: MIT
#pragma once
// The share of a pass done, from the plug-in's progress reports. The plug-in reports each of its
// sweeps from 0 towards the height; each expected sweep gets an equal share, and the share only
// ever moves forward.
#include <cstdint>

namespace ondamere::hosting {

class ProgressShare {
 public:
  explicit ProgressShare(int sweeps = 2) : sweeps_(sweeps) {}

  // Takes one report; answers whether the share grew.
  bool report(std::int32_t done, std::int32_t total);
  double fraction() const { return fraction_; }  // 0 to 1

 private:
  int sweeps_;
  int sweep_ = 0;
  std::int32_t lastDone_ = -1;
  double fraction_ = 0.0;
};

}  // namespace ondamere::hosting
