// SPDX-License-Identifier: MIT
// The shading sweep on several threads.
//
// Why it gives the sequential bytes, whatever order workers finish in:
// - A shaded pixel's output depends on the source, the mask, the pass setup, the tone table and the
//   row state entering it. The first sweep (tone table, row copies under a mask) runs completely
//   before any worker starts; afterwards setup, table, source and mask are only read.
// - The row state entering a band's first row is a pure function of positions: the elevations of
//   the last two shaded pixels of each column above, and of the last two shaded pixels before the
//   row (restoreRowState; without a mask, the two rows above: restoreFullRowState). Elevations
//   depend on (v, u) only, and v and u are the same running sums
//   of the steps as in the sequential sweep (precomputed once). So a worker starts each band in
//   exactly the state the sequential sweep would have, and a band never reads another's output.
// - Workers write disjoint rows of the output.
#include "engine/band_shading.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <thread>

#include "platform/worker_wait.h"

namespace ondamere {
namespace {
constexpr std::int32_t kMinBandRows = 8;  // restoring a start state costs about a row or two
}  // namespace

int passThreads() {
  if (const char* env = std::getenv("ONDAMERE_THREADS")) {
    char* end = nullptr;
    const long n = std::strtol(env, &end, 10);
    if (end != env && *end == '\0' && n > 0) return static_cast<int>(std::min<long>(n, 1024));
  }
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? static_cast<int>(std::min(cores, 1024u)) : 1;
}

BandShading::BandShading(model::RippleModel& m, const model::PassFrame& f, WorkerPool& pool, int threads)
    // No more threads than bands of the least height: a short picture uses fewer.
    : model_(m), frame_(f), threads_(std::max(1, std::min(threads, f.height / kMinBandRows))), pool_(pool) {
  forEachBand([this](std::int32_t) { ++bands_; });
}

BandShading::~BandShading() { stop(); }

bool BandShading::worthIt() const { return threads_ > 1 && bands_ > 1 && frame_.src != frame_.dst; }

bool BandShading::prepare() {
  try {
    vRow_.resize(static_cast<std::size_t>(frame_.height));
    uCol_.resize(static_cast<std::size_t>(frame_.width));
    double v = 0.0, u = 0.0;
    for (double& x : vRow_) x = v, v = v + frame_.stepV;
    for (double& x : uCol_) x = u, u = u + frame_.stepU;
    bandStart_.reserve(static_cast<std::size_t>(bands_) + 1);
    forEachBand([this](std::int32_t start) { bandStart_.push_back(start); });
    bandStart_.push_back(frame_.height);
    bandRows_.assign(static_cast<std::size_t>(bands_), 0);
    if (frame_.mask) scanMask();
    workers_.resize(static_cast<std::size_t>(threads_));
    for (Worker& w : workers_)
      if (!w.rows.allocate(frame_.width)) return false;
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

void BandShading::start() {
  // Fewer threads than asked finish the bands all the same.
  running_ = pool_.start(threads_, [this](int i) { work(workers_[static_cast<std::size_t>(i)]); }) > 0;
  if (!running_) work(workers_[0]);
}

// The workers wake the waiting thread only once the rows it waits for are there: in the browser
// each wake-up is a turn of the page's event loop.
void BandShading::waitForRows(std::int32_t rows) {
  awaitedRows_ = rows;
  for (std::int32_t seen; (seen = shadedRows_.load()) < rows;) platform::waitWhileEqual(shadedRows_, seen);
}

void BandShading::stop() {
  stop_ = true;
  join();
}

void BandShading::finish() {
  waitForRows(frame_.height);
  join();
}

void BandShading::join() {
  if (running_) pool_.wait();
  running_ = false;
}

// Calls visit with the first row of each band. Bands shrink toward the end, so that the workers
// finish together: each takes a share of the rows left, but at least kMinBandRows, so that
// restoring its start state (two rows of evaluations) stays a small part of it. A
// picture too short for shares of that height (a preview) gets one band per thread instead.
template <typename Visit>
void BandShading::forEachBand(Visit visit) const {
  const bool even = frame_.height / (2 * threads_) < kMinBandRows;
  const std::int32_t evenRows = (frame_.height + threads_ - 1) / threads_;
  for (std::int32_t row = 0; row < frame_.height;) {
    visit(row);
    row += even ? evenRows : std::max(kMinBandRows, (frame_.height - row) / (2 * threads_));
  }
}

void BandShading::scanMask() {
  const std::size_t w = static_cast<std::size_t>(frame_.width);
  history_.lastRow.resize(w * static_cast<std::size_t>(bands_));
  history_.prevRow.resize(w * static_cast<std::size_t>(bands_));
  history_.pixels.resize(4 * static_cast<std::size_t>(bands_));
  std::vector<std::int32_t> last(w, -1), prev(w, -1);
  std::int32_t pRow = -1, pCol = -1, qRow = -1, qCol = -1;
  std::size_t b = 0;
  for (std::int32_t r = 0; r < frame_.height; ++r) {
    if (r == bandStart_[b]) {
      std::copy(last.begin(), last.end(), history_.lastRow.begin() + static_cast<std::ptrdiff_t>(b * w));
      std::copy(prev.begin(), prev.end(), history_.prevRow.begin() + static_cast<std::ptrdiff_t>(b * w));
      std::int32_t* px = &history_.pixels[4 * b];
      px[0] = pRow, px[1] = pCol, px[2] = qRow, px[3] = qCol;
      ++b;
    }
    const std::uint8_t* m = frame_.mask + static_cast<std::ptrdiff_t>(r) * frame_.maskRowBytes;
    for (std::int32_t c = 0; c < frame_.width; ++c) {
      if (m[c] == 0) continue;
      prev[static_cast<std::size_t>(c)] = last[static_cast<std::size_t>(c)];
      last[static_cast<std::size_t>(c)] = r;
      qRow = pRow, qCol = pCol;
      pRow = r, pCol = c;
    }
  }
}

void BandShading::work(Worker& w) {
  model::RowState& rs = w.rows;
  model::PassFrame f = frame_;
  for (;;) {
    const std::int32_t b = nextBand_.fetch_add(1);
    if (b >= bands_ || stop_) return;
    const std::int32_t r0 = bandStart_[static_cast<std::size_t>(b)];
    const std::int32_t r1 = bandStart_[static_cast<std::size_t>(b) + 1];
    if (frame_.mask) {
      const std::size_t off = static_cast<std::size_t>(b) * static_cast<std::size_t>(frame_.width);
      const std::int32_t* px = &history_.pixels[4 * static_cast<std::size_t>(b)];
      const model::ShadedBefore before{history_.lastRow.data() + off, history_.prevRow.data() + off,
                                       px[0], px[1], px[2], px[3]};
      model::restoreRowState(model_.setup, f, r0, vRow_.data(), uCol_.data(), before, rs);
    } else {
      model::restoreFullRowState(model_.setup, f, r0, vRow_.data(), uCol_.data(), rs);
    }
    for (f.row = r0; f.row < r1; ++f.row) {
      if (stop_) return;
      f.v = vRow_[static_cast<std::size_t>(f.row)];
      f.col = 0;
      f.u = 0.0;
      model::shadeRow(model_.setup, model_.tones, rs, f, f.width);
      rowShaded(b, f.row + 1 - r0);
    }
  }
}

// Counts a finished row of a band; wakes the waiting thread when the rows shaded from the top grew.
void BandShading::rowShaded(std::int32_t band, std::int32_t rowsInBand) {
  {
    std::lock_guard lock(mutex_);
    bandRows_[static_cast<std::size_t>(band)] = rowsInBand;
    if (band != prefixBand_) return;
    auto whole = [this](std::int32_t b) {
      return bandRows_[static_cast<std::size_t>(b)] == bandStart_[static_cast<std::size_t>(b) + 1] - bandStart_[static_cast<std::size_t>(b)];
    };
    while (prefixBand_ < bands_ && whole(prefixBand_)) ++prefixBand_;
    shadedRows_ = prefixBand_ < bands_ ? bandStart_[static_cast<std::size_t>(prefixBand_)] +
                                             bandRows_[static_cast<std::size_t>(prefixBand_)]
                                       : frame_.height;
  }
  if (shadedRows_.load() >= awaitedRows_.load()) platform::wakeWaiters(shadedRows_);
}

}  // namespace ondamere
