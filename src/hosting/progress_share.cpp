// SPDX-License-Identifier: MIT
#include "hosting/progress_share.h"

#include <algorithm>

namespace ondamere::hosting {

bool ProgressShare::report(std::int32_t done, std::int32_t total) {
  if (total <= 0) return false;
  if (done < lastDone_) ++sweep_;  // the next sweep starts from the top again
  lastDone_ = done;
  double within = std::clamp(static_cast<double>(done) / total, 0.0, 1.0);
  double overall = std::min(1.0, (std::min(sweep_, sweeps_ - 1) + within) / sweeps_);
  if (overall <= fraction_) return false;
  fraction_ = overall;
  return true;
}

}  // namespace ondamere::hosting
