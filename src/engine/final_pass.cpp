// The final pass, sequential or on several threads.
//
// Why the threaded shading sweep gives the sequential bytes, whatever order workers finish in:
// - A shaded pixel's output depends on the source, the mask, the pass setup, the tone table and the
//   row state entering it. The first sweep (row copies, tone table) runs completely on the host's
//   thread before any worker starts; afterwards setup, table, source and mask are only read.
// - The row state entering a band's first row is a pure function of positions: the elevations of
//   the last two shaded pixels of each column above, and of the last two shaded pixels before the
//   row (restoreRowState). Elevations depend on (v, u) only, and v and u are the same running sums
//   of the steps as in the sequential sweep (precomputed once). So a worker starts each band in
//   exactly the state the sequential sweep would have, and a band never reads another's output.
// - Workers write disjoint rows of the output.
// The host's calls happen on its own thread, in sequential order, once every row up to the
// checkpoint row is done; after an abort at (row, col) the rows below and the rest of that row get
// back their first-sweep copy, which is what the sequential pass would have left there.
#include "engine/final_pass.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

namespace ondamere {
namespace {

using host::kResultCancelled;

constexpr std::int32_t kCheckpoint = 31;  // rows 31, 63, 95, ...
constexpr std::int32_t kMinBandRows = 24;

bool isCheckpoint(std::int32_t row) { return (row & kCheckpoint) == kCheckpoint; }

// The host's abort test and progress report; true when the host asks to stop.
bool hostAborts(const HostCalls& host, std::int32_t row, std::int32_t height) {
  if (host.abortProc && host.abortProc()) return true;
  if (host.progressProc) host.progressProc(row, height);
  return false;
}

std::int16_t shadeSequentially(model::RippleModel& m, model::PassFrame& f, const HostCalls& host) {
  for (f.row = 0, f.v = 0.0; f.row < f.height; ++f.row, f.v = f.v + f.stepV) {
    f.col = 0;
    f.u = 0.0;
    if (!isCheckpoint(f.row)) {
      model::shadeRow(m.setup, m.tones, m.rows, f, f.width);
      continue;
    }
    for (; f.col < f.width; ++f.col, f.u = f.u + f.stepU) {
      if (hostAborts(host, f.row, f.height)) return kResultCancelled;
      model::shadePixel(m, f);
    }
  }
  return 0;
}

// Where the shaded pixels lie before each band, from one scan of the mask.
struct BandHistory {
  std::vector<std::int32_t> lastRow, prevRow;  // bands x width
  std::vector<std::int32_t> pixels;            // bands x (pRow, pCol, qRow, qCol)
};

class ParallelShading {
 public:
  ParallelShading(model::RippleModel& m, const model::PassFrame& f, int threads)
      // No more threads than bands of the least height: a short picture uses fewer.
      : model_(m), frame_(f), threads_(std::max(1, std::min(threads, f.height / kMinBandRows))) {
    forEachBand([this](std::int32_t) { ++bands_; });
  }

  bool worthIt() const { return threads_ > 1 && bands_ > 1; }

  // Allocates everything up front; false when memory is short (the caller shades sequentially).
  bool prepare() {
    try {
      vRow_.resize(static_cast<std::size_t>(frame_.height));
      uCol_.resize(static_cast<std::size_t>(frame_.width));
      double v = 0.0, u = 0.0;
      for (double& x : vRow_) x = v, v = v + frame_.stepV;
      for (double& x : uCol_) x = u, u = u + frame_.stepU;
      bandStart_.reserve(static_cast<std::size_t>(bands_) + 1);
      forEachBand([this](std::int32_t start) { bandStart_.push_back(start); });
      bandStart_.push_back(frame_.height);
      bandDone_.assign(static_cast<std::size_t>(bands_), false);
      if (frame_.mask) scanMask();
      workers_.resize(static_cast<std::size_t>(threads_));
      for (Worker& w : workers_) {
        if (!w.rows.allocate(frame_.width)) return false;
        if (!frame_.mask) {
          w.lastRow.resize(static_cast<std::size_t>(frame_.width));
          w.prevRow.resize(static_cast<std::size_t>(frame_.width));
        }
      }
      return true;
    } catch (const std::bad_alloc&) {
      return false;
    }
  }

  std::int16_t run(const HostCalls& host) {
    std::vector<std::thread> workers;
    std::int16_t result = 0;
    try {
      for (int t = 0; t < threads_; ++t) workers.emplace_back([this, t] { work(workers_[static_cast<std::size_t>(t)]); });
    } catch (...) {
      // Fewer threads than asked: the ones running finish the bands.
      if (workers.empty()) work(workers_[0]);
    }
    for (std::int32_t row = kCheckpoint; row < frame_.height && result == 0; row += kCheckpoint + 1) {
      waitForRowsThrough(row);
      for (std::int32_t col = 0; col < frame_.width; ++col) {
        if (hostAborts(host, row, frame_.height)) {
          stop_ = true;
          result = kResultCancelled;
          abortedAt_ = {row, col};
          break;
        }
      }
    }
    for (std::thread& w : workers) w.join();
    if (result == kResultCancelled) restoreAfter(abortedAt_.row, abortedAt_.col);
    return result;
  }

 private:
  struct Position {
    std::int32_t row = 0, col = 0;
  };

  // Calls visit with the first row of each band. Bands shrink toward the end, so that the workers
  // finish together: each takes a share of the rows left, but at least kMinBandRows, so that
  // restoring its start state (two rows of evaluations without a mask) stays a small part of it.
  template <typename Visit>
  void forEachBand(Visit visit) const {
    for (std::int32_t row = 0; row < frame_.height;) {
      visit(row);
      row += std::max(kMinBandRows, (frame_.height - row) / (2 * threads_));
    }
  }

  void scanMask() {
    const std::size_t w = static_cast<std::size_t>(frame_.width);
    history_.lastRow.resize(w * static_cast<std::size_t>(bands_));
    history_.prevRow.resize(w * static_cast<std::size_t>(bands_));
    history_.pixels.resize(4 * static_cast<std::size_t>(bands_));
    std::vector<std::int32_t> last(w, -1), prev(w, -1);
    Position p{-1, -1}, q{-1, -1};
    std::size_t b = 0;
    for (std::int32_t r = 0; r < frame_.height; ++r) {
      if (r == bandStart_[b]) {
        std::copy(last.begin(), last.end(), history_.lastRow.begin() + static_cast<std::ptrdiff_t>(b * w));
        std::copy(prev.begin(), prev.end(), history_.prevRow.begin() + static_cast<std::ptrdiff_t>(b * w));
        std::int32_t* px = &history_.pixels[4 * b];
        px[0] = p.row, px[1] = p.col, px[2] = q.row, px[3] = q.col;
        ++b;
      }
      const std::uint8_t* m = frame_.mask + static_cast<std::ptrdiff_t>(r) * frame_.maskRowBytes;
      for (std::int32_t c = 0; c < frame_.width; ++c) {
        if (m[c] == 0) continue;
        prev[static_cast<std::size_t>(c)] = last[static_cast<std::size_t>(c)];
        last[static_cast<std::size_t>(c)] = r;
        q = p;
        p = {r, c};
      }
    }
  }

  // Positions of the shaded pixels before band b, without a mask: every pixel is shaded.
  model::ShadedBefore unmaskedBefore(std::int32_t r0, std::vector<std::int32_t>& last, std::vector<std::int32_t>& prev) const {
    std::fill(last.begin(), last.end(), r0 - 1);
    std::fill(prev.begin(), prev.end(), r0 - 2 >= 0 ? r0 - 2 : -1);
    model::ShadedBefore before{last.data(), prev.data(), r0 - 1, frame_.width - 1, -1, -1};
    if (frame_.width >= 2) {
      before.qRow = r0 - 1;
      before.qCol = frame_.width - 2;
    } else if (r0 >= 2) {
      before.qRow = r0 - 2;
      before.qCol = 0;
    }
    return before;
  }

  // Everything a worker uses, allocated before any starts: nothing in a worker can fail.
  struct Worker {
    model::RowState rows;
    std::vector<std::int32_t> lastRow, prevRow;  // scratch of unmaskedBefore
  };

  void work(Worker& w) {
    model::RowState& rs = w.rows;
    model::PassFrame f = frame_;
    for (;;) {
      const std::int32_t b = nextBand_.fetch_add(1);
      if (b >= bands_ || stop_) return;
      const std::int32_t r0 = bandStart_[static_cast<std::size_t>(b)];
      const std::int32_t r1 = bandStart_[static_cast<std::size_t>(b) + 1];
      model::ShadedBefore before;
      if (frame_.mask) {
        const std::size_t off = static_cast<std::size_t>(b) * static_cast<std::size_t>(frame_.width);
        const std::int32_t* px = &history_.pixels[4 * static_cast<std::size_t>(b)];
        before = {history_.lastRow.data() + off, history_.prevRow.data() + off, px[0], px[1], px[2], px[3]};
      } else {
        before = unmaskedBefore(r0, w.lastRow, w.prevRow);
      }
      model::restoreRowState(model_.setup, f, r0, vRow_.data(), uCol_.data(), before, rs);
      for (f.row = r0; f.row < r1; ++f.row) {
        if (stop_) return;
        f.v = vRow_[static_cast<std::size_t>(f.row)];
        f.col = 0;
        f.u = 0.0;
        model::shadeRow(model_.setup, model_.tones, rs, f, f.width);
      }
      markDone(b);
    }
  }

  void markDone(std::int32_t band) {
    {
      std::lock_guard lock(mutex_);
      bandDone_[static_cast<std::size_t>(band)] = true;
      while (donePrefix_ < bands_ && bandDone_[static_cast<std::size_t>(donePrefix_)]) ++donePrefix_;
    }
    progressed_.notify_all();
  }

  void waitForRowsThrough(std::int32_t row) {
    const auto next = std::upper_bound(bandStart_.begin(), bandStart_.end(), row);
    const std::int32_t band = static_cast<std::int32_t>(next - bandStart_.begin()) - 1;
    std::unique_lock lock(mutex_);
    progressed_.wait(lock, [&] { return donePrefix_ > band; });
  }

  // The first-sweep copy back into every pixel the sequential pass had not shaded yet.
  void restoreAfter(std::int32_t row, std::int32_t col) {
    const std::size_t pixelBytes = static_cast<std::size_t>(frame_.channels);
    const std::size_t rowPixels = static_cast<std::size_t>(frame_.width) * pixelBytes;
    auto offset = [&](std::int32_t r) { return static_cast<std::ptrdiff_t>(r) * frame_.rowBytes; };
    std::memcpy(frame_.dst + offset(row) + col * pixelBytes, frame_.src + offset(row) + col * pixelBytes,
                rowPixels - col * pixelBytes);
    for (std::int32_t r = row + 1; r < frame_.height; ++r)
      std::memcpy(frame_.dst + offset(r), frame_.src + offset(r), rowPixels);
  }

  model::RippleModel& model_;
  const model::PassFrame frame_;
  const int threads_;
  std::int32_t bands_ = 0;
  std::vector<std::int32_t> bandStart_;  // first row of each band, then the height
  std::vector<double> vRow_, uCol_;
  BandHistory history_;
  std::vector<Worker> workers_;

  std::atomic<std::int32_t> nextBand_{0};
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::condition_variable progressed_;
  std::vector<bool> bandDone_;
  std::int32_t donePrefix_ = 0;
  Position abortedAt_;
};

}  // namespace

int finalPassThreads() {
  if (const char* env = std::getenv("ONDAMERE_THREADS")) {
    char* end = nullptr;
    const long n = std::strtol(env, &end, 10);
    if (end != env && *end == '\0' && n > 0) return static_cast<int>(std::min<long>(n, 1024));
  }
  const unsigned cores = std::thread::hardware_concurrency();
  return cores > 0 ? static_cast<int>(std::min(cores, 1024u)) : 1;
}

std::int16_t runFinalPass(model::RippleModel& m, model::PassFrame& f, const HostCalls& host, int threads) {
  if (model::prepareModel(m, f) != 0) return -108;

  for (f.row = 0, f.v = 0.0; f.row < f.height; ++f.row, f.v = f.v + f.stepV) {
    if (isCheckpoint(f.row) && hostAborts(host, f.row, f.height)) {
      model::releaseRowCaches(m);
      return kResultCancelled;
    }
    model::beginRow(m, f);
  }

  std::int16_t result;
  ParallelShading parallel(m, f, threads);
  // Shading in place would read what other rows already wrote; such buffers stay sequential.
  if (f.src != f.dst && parallel.worthIt() && parallel.prepare())
    result = parallel.run(host);
  else
    result = shadeSequentially(m, f, host);
  model::releaseRowCaches(m);
  return result;
}

}  // namespace ondamere
