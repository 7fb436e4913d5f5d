// SPDX-License-Identifier: MIT
#pragma once
// The shading sweep of a pass on several threads, with the bytes of the sequential sweep (see
// band_shading.cpp for why). The first sweep must be complete before it starts. Each thread owns a
// run of rows and shades it top down from one restored start state; a thread whose rows are done
// takes the lower half of the rows left to the thread with the most left, so the threads end
// together however the rows' costs differ. The calling thread is one of them: it shades while it
// waits for rows in row order, and may stop every thread at its next row.
// The other workers come from a pool that outlives the object; none runs on after it.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/pass_trace.h"
#include "engine/worker_pool.h"
#include "model/pixel_shading.h"

namespace ondamere {

// Threads for a pass: ONDAMERE_THREADS when set to a positive number, else every core.
int passThreads();

class BandShading {
 public:
  BandShading(model::RippleModel& model, const model::PassFrame& frame, WorkerPool& pool, int threads);
  ~BandShading();  // stops every thread and waits for the workers
  BandShading(const BandShading&) = delete;
  BandShading& operator=(const BandShading&) = delete;

  // Worth it with more than one thread, and with separate source and output (shading in place
  // would read rows that other threads already wrote): otherwise shade sequentially.
  bool worthIt() const;
  // Allocates everything up front; false when memory is short (shade sequentially then).
  bool prepare();
  // Starts the workers of the pool (threads - 1 of them); the calling thread shades in waitForRows.
  void start();
  // Shades rows until rows 0 to rows - 1 are all shaded, waiting once it has none to take.
  void waitForRows(std::int32_t rows);
  // Every thread stops at its next row; returns when no worker runs any more.
  void stop();
  // Shades and waits until every row is shaded and the workers have ended.
  void finish();
  // Stamps the threads' runs of rows into trace (benchmarks); before prepare.
  void traceInto(PassTrace* trace) { trace_ = trace; }

 private:
  // Where the shaded pixels lie before a row, as restoreRowState needs it.
  struct History {
    std::vector<std::int32_t> lastRow, prevRow;  // per column
    std::int32_t pixels[4] = {-1, -1, -1, -1};   // pRow, pCol, qRow, qCol
  };
  // Everything a thread uses, allocated before any starts: nothing in a worker can fail.
  struct Worker {
    model::RowState rows;
    History history;                   // with a mask: the history at the row restored
    std::int32_t stateRow = -1;        // the row that rows' state enters
    std::vector<PassTrace::Run> runs;  // with a trace only
  };
  // The rows a thread has still to shade: next to end - 1.
  struct Rows {
    std::int32_t next = 0, end = 0;
    bool running = true;  // false: the pool could not start its thread; others take its rows whole
  };

  void scanMask();
  void historyAt(std::int32_t row, History& h) const;
  bool takeRow(std::size_t worker, std::int32_t& row);
  bool shadeOneRow(std::size_t worker);
  void work(std::size_t worker);
  void rowShaded(std::int32_t row);
  void join();

  model::RippleModel& model_;
  const model::PassFrame frame_;
  const int threads_;
  std::vector<double> vRow_, uCol_;
  // With a mask: the history at rows 0, gridRows_, 2 gridRows_, ..., from one scan of the mask.
  std::int32_t gridRows_ = 1;
  std::vector<std::int32_t> gridLast_, gridPrev_, gridPixels_;
  std::vector<Worker> workers_;  // workers_[0] is the calling thread
  WorkerPool& pool_;
  bool running_ = false;  // a job of the pool runs
  PassTrace* trace_ = nullptr;

  std::atomic<bool> stop_{false};
  std::mutex rowsMutex_;  // guards rows_
  std::vector<Rows> rows_;
  std::mutex mutex_;                          // guards the row marks
  std::vector<std::uint8_t> rowDone_;         // rows shaded, out of order
  std::atomic<std::int32_t> shadedRows_{0};   // rows 0 to shadedRows_ - 1 are shaded
  std::atomic<std::int32_t> awaitedRows_{0};  // what the calling thread waits for
};

}  // namespace ondamere
