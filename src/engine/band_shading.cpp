// SPDX-License-Identifier: MIT
// The shading sweep on several threads.
//
// Why it gives the sequential bytes, whatever order the threads shade rows in:
// - A shaded pixel's output depends on the source, the mask, the pass setup, the tone table and the
//   row state entering it. The first sweep (tone table, row copies under a mask) runs completely
//   before any worker starts; afterwards setup, table, source and mask are only read.
// - The row state entering a row is a pure function of positions: the elevations of the last two
//   shaded pixels of each column above, and of the last two shaded pixels before the row
//   (restoreRowState; without a mask, the two rows above: restoreFullRowState). Elevations depend
//   on (v, u) only, and v and u are the same running sums of the steps as in the sequential sweep
//   (precomputed once). So a thread starts each run of rows in exactly the state the sequential
//   sweep would have, shading a row leaves the state the sequential sweep has entering the next,
//   and a thread never reads another's output.
// - Threads write disjoint rows of the output: a row is handed out once, under a lock.
//
// Why the threads end together: each starts on an equal share of the rows, top to bottom, and one
// whose share is done takes the lower half of what the thread with the most rows left has left,
// so shares follow what rows really cost (masks, edges, wave shapes, a late or slow thread).
// Only a taken share needs its start state restored (about two rows of elevations), so a pass
// restores about twice as many states as it has threads.
#include "engine/band_shading.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <thread>

#include "platform/worker_wait.h"

namespace ondamere {
namespace {
constexpr std::int32_t kMinShareRows = 8;  // rows a thread at least, so that a restore stays small
constexpr std::int32_t kMinTakenRows = 2;  // rows left to a thread that another may take half of
constexpr std::int32_t kHistoryRows = 64;  // with a mask: rows whose history the scan keeps, at most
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
    // No more threads than shares of the least height: a short picture uses fewer.
    : model_(m), frame_(f), threads_(std::max(1, std::min(threads, f.height / kMinShareRows))), pool_(pool) {}

BandShading::~BandShading() { stop(); }

bool BandShading::worthIt() const { return threads_ > 1 && frame_.src != frame_.dst; }

bool BandShading::prepare() {
  try {
    const std::size_t w = static_cast<std::size_t>(frame_.width);
    vRow_.resize(static_cast<std::size_t>(frame_.height));
    uCol_.resize(w);
    double v = 0.0, u = 0.0;
    for (double& x : vRow_) x = v, v = v + frame_.stepV;
    for (double& x : uCol_) x = u, u = u + frame_.stepU;
    rowDone_.assign(static_cast<std::size_t>(frame_.height), 0);
    rows_.resize(static_cast<std::size_t>(threads_));
    const std::int64_t h = frame_.height;
    for (std::size_t i = 0; i < rows_.size(); ++i)
      rows_[i] = {static_cast<std::int32_t>(h * static_cast<std::int64_t>(i) / threads_),
                  static_cast<std::int32_t>(h * static_cast<std::int64_t>(i + 1) / threads_)};
    workers_.resize(static_cast<std::size_t>(threads_));
    for (Worker& worker : workers_) {
      if (!worker.rows.allocate(frame_.width)) return false;
      if (frame_.mask) worker.history.lastRow.resize(w), worker.history.prevRow.resize(w);
      if (trace_) worker.runs.reserve(64);
    }
    if (frame_.mask) scanMask();
    if (trace_) trace_->workerStart.assign(workers_.size(), PassTrace::Time{});
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

void BandShading::start() {
  // Fewer workers than asked, or none, leave more rows to take for the others and this thread.
  if (trace_) trace_->workerStart[0] = PassTrace::Clock::now();
  const int started = pool_.start(threads_ - 1, [this](int i) { work(static_cast<std::size_t>(i) + 1); });
  running_ = started > 0;
  std::lock_guard lock(rowsMutex_);
  for (std::size_t i = static_cast<std::size_t>(started) + 1; i < rows_.size(); ++i) rows_[i].running = false;
}

// The workers wake the waiting thread only once the rows it waits for are there: in the browser
// each wake-up is a turn of the page's event loop.
void BandShading::waitForRows(std::int32_t rows) {
  awaitedRows_ = rows;
  while (shadedRows_.load() < rows && !stop_ && shadeOneRow(0)) {
  }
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
  if (trace_)
    for (Worker& w : workers_) {
      trace_->runs.insert(trace_->runs.end(), w.runs.begin(), w.runs.end());
      w.runs.clear();
    }
}

// The history at rows 0, g, 2g, ... (g = gridRows_): for each column the last two shaded rows
// above, and the last two shaded pixels before the row.
void BandShading::scanMask() {
  const std::size_t w = static_cast<std::size_t>(frame_.width);
  gridRows_ = std::max<std::int32_t>(1, (frame_.height + kHistoryRows - 1) / kHistoryRows);
  const std::size_t grids = static_cast<std::size_t>((frame_.height + gridRows_ - 1) / gridRows_);
  gridLast_.resize(w * grids);
  gridPrev_.resize(w * grids);
  gridPixels_.resize(4 * grids);
  History h;
  h.lastRow.assign(w, -1);
  h.prevRow.assign(w, -1);
  const std::uint8_t* m = frame_.mask;
  for (std::int32_t r = 0; r < frame_.height; ++r, m += frame_.maskRowBytes) {
    if (r % gridRows_ == 0) {
      const std::size_t g = static_cast<std::size_t>(r / gridRows_);
      std::copy(h.lastRow.begin(), h.lastRow.end(), gridLast_.begin() + static_cast<std::ptrdiff_t>(g * w));
      std::copy(h.prevRow.begin(), h.prevRow.end(), gridPrev_.begin() + static_cast<std::ptrdiff_t>(g * w));
      std::copy(h.pixels, h.pixels + 4, gridPixels_.begin() + static_cast<std::ptrdiff_t>(4 * g));
    }
    for (std::int32_t c = 0; c < frame_.width; ++c) {
      if (m[c] == 0) continue;
      h.prevRow[static_cast<std::size_t>(c)] = h.lastRow[static_cast<std::size_t>(c)];
      h.lastRow[static_cast<std::size_t>(c)] = r;
      h.pixels[2] = h.pixels[0], h.pixels[3] = h.pixels[1];
      h.pixels[0] = r, h.pixels[1] = c;
    }
  }
}

// The history at `row`: the scan's at the grid row above, then the mask's rows from there.
void BandShading::historyAt(std::int32_t row, History& h) const {
  const std::size_t w = static_cast<std::size_t>(frame_.width);
  const std::size_t g = static_cast<std::size_t>(row / gridRows_);
  std::copy_n(gridLast_.begin() + static_cast<std::ptrdiff_t>(g * w), w, h.lastRow.begin());
  std::copy_n(gridPrev_.begin() + static_cast<std::ptrdiff_t>(g * w), w, h.prevRow.begin());
  std::copy_n(gridPixels_.begin() + static_cast<std::ptrdiff_t>(4 * g), 4, h.pixels);
  for (std::int32_t r = static_cast<std::int32_t>(g) * gridRows_; r < row; ++r) {
    const std::uint8_t* m = frame_.mask + static_cast<std::ptrdiff_t>(r) * frame_.maskRowBytes;
    for (std::int32_t c = 0; c < frame_.width; ++c) {
      if (m[c] == 0) continue;
      h.prevRow[static_cast<std::size_t>(c)] = h.lastRow[static_cast<std::size_t>(c)];
      h.lastRow[static_cast<std::size_t>(c)] = r;
      h.pixels[2] = h.pixels[0], h.pixels[3] = h.pixels[1];
      h.pixels[0] = r, h.pixels[1] = c;
    }
  }
}

// The next row of the thread's share, or, with the share done, the first of the lower half of the
// most rows any thread has left; false when no rows are left to take.
bool BandShading::takeRow(std::size_t worker, std::int32_t& row) {
  std::lock_guard lock(rowsMutex_);
  Rows& own = rows_[worker];
  if (own.next < own.end) {
    row = own.next++;
    return true;
  }
  // The share of a thread that never started first, whole; else the most rows left.
  std::size_t most = worker;
  std::int64_t best = 0;
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const std::int64_t left = rows_[i].end - rows_[i].next;
    const std::int64_t score = left > 0 && !rows_[i].running ? left + frame_.height : left;
    if (score > best) most = i, best = score;
  }
  Rows& other = rows_[most];
  const std::int32_t left = other.end - other.next;
  if (left == 0) return false;
  // A thread shading its share's last rows keeps them: the start state would cost about as much.
  if (left < kMinTakenRows && other.running) return false;
  const std::int32_t split = other.running ? other.next + (left + 1) / 2 : other.next;
  own.next = split, own.end = other.end;
  other.end = split;
  row = own.next++;
  return true;
}

// Shades one row the thread takes, restoring its start state first when the thread's state is
// not at that row; false when no rows are left to take.
bool BandShading::shadeOneRow(std::size_t index) {
  Worker& w = workers_[index];
  std::int32_t row;
  if (!takeRow(index, row)) return false;
  model::PassFrame f = frame_;
  model::RowState& rs = w.rows;
  if (row != w.stateRow) {
    PassTrace::Run run{static_cast<int>(index), 0, {}, {}, {}};
    if (trace_) run.begin = PassTrace::Clock::now();
    if (frame_.mask) {
      historyAt(row, w.history);
      const std::int32_t* px = w.history.pixels;
      const model::ShadedBefore before{w.history.lastRow.data(), w.history.prevRow.data(), px[0], px[1], px[2], px[3]};
      model::restoreRowState(model_.setup, f, row, vRow_.data(), uCol_.data(), before, rs);
    } else {
      model::restoreFullRowState(model_.setup, f, row, vRow_.data(), uCol_.data(), rs);
    }
    if (trace_) run.restored = run.end = PassTrace::Clock::now(), w.runs.push_back(run);
  }
  f.row = row;
  f.v = vRow_[static_cast<std::size_t>(row)];
  f.col = 0;
  f.u = 0.0;
  model::shadeRow(model_.setup, model_.tones, rs, f, f.width);
  w.stateRow = row + 1;
  if (trace_) ++w.runs.back().rows, w.runs.back().end = PassTrace::Clock::now();
  rowShaded(row);
  return true;
}

void BandShading::work(std::size_t index) {
  if (trace_) trace_->workerStart[index] = PassTrace::Clock::now();
  while (!stop_ && shadeOneRow(index)) {
  }
}

// Marks a row shaded; wakes the waiting thread when the rows shaded from the top reach its wait.
void BandShading::rowShaded(std::int32_t row) {
  {
    std::lock_guard lock(mutex_);
    rowDone_[static_cast<std::size_t>(row)] = 1;
    if (row != shadedRows_.load()) return;
    std::int32_t top = row;
    while (top < frame_.height && rowDone_[static_cast<std::size_t>(top)]) ++top;
    shadedRows_ = top;
  }
  if (shadedRows_.load() >= awaitedRows_.load()) platform::wakeWaiters(shadedRows_);
}

}  // namespace ondamere
