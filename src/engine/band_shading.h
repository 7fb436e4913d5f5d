// SPDX-License-Identifier: MIT
#pragma once
// The shading sweep of a pass on several threads, band by band, with the bytes of the sequential
// sweep (see band_shading.cpp for why). The first sweep must be complete before it starts; the
// calling thread meanwhile waits for rows in row order, and may stop every band at its next row.
// The workers come from a pool that outlives the object; no band runs on after it.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#include "engine/worker_pool.h"
#include "model/pixel_shading.h"

namespace ondamere {

// Threads for a pass: ONDAMERE_THREADS when set to a positive number, else every core.
int passThreads();

class BandShading {
 public:
  BandShading(model::RippleModel& model, const model::PassFrame& frame, WorkerPool& pool, int threads);
  ~BandShading();  // stops every band and waits for the workers
  BandShading(const BandShading&) = delete;
  BandShading& operator=(const BandShading&) = delete;

  // Worth it with more than one thread and band, and with separate source and output (shading in
  // place would read rows that other bands already wrote): otherwise shade sequentially.
  bool worthIt() const;
  // Allocates everything up front; false when memory is short (shade sequentially then).
  bool prepare();
  // Starts the workers; when none can start, shades every band here.
  void start();
  // Returns once rows 0 to rows - 1 are all shaded.
  void waitForRows(std::int32_t rows);
  // Every band stops at its next row; returns when no worker runs any more.
  void stop();
  // Waits for every row to be shaded and for the workers to end.
  void finish();

 private:
  // Everything a worker uses, allocated before any starts: nothing in a worker can fail.
  struct Worker {
    model::RowState rows;
  };
  // Where the shaded pixels lie before each band, from one scan of the mask.
  struct MaskHistory {
    std::vector<std::int32_t> lastRow, prevRow;  // bands x width
    std::vector<std::int32_t> pixels;            // bands x (pRow, pCol, qRow, qCol)
  };

  template <typename Visit>
  void forEachBand(Visit visit) const;
  void scanMask();
  void work(Worker& w);
  void rowShaded(std::int32_t band, std::int32_t rowsInBand);
  void join();

  model::RippleModel& model_;
  const model::PassFrame frame_;
  const int threads_;
  std::int32_t bands_ = 0;
  std::vector<std::int32_t> bandStart_;  // first row of each band, then the height
  std::vector<double> vRow_, uCol_;
  MaskHistory history_;
  std::vector<Worker> workers_;
  WorkerPool& pool_;
  bool running_ = false;  // a job of the pool runs the bands

  std::atomic<std::int32_t> nextBand_{0};
  std::atomic<bool> stop_{false};
  std::mutex mutex_;                           // guards the two below
  std::vector<std::int32_t> bandRows_;         // rows shaded in each band
  std::int32_t prefixBand_ = 0;                // the first band not shaded whole
  std::atomic<std::int32_t> shadedRows_{0};    // rows 0 to shadedRows_ - 1 are shaded
  std::atomic<std::int32_t> awaitedRows_{0};   // what the waiting thread waits for
};

}  // namespace ondamere
