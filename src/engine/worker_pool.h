// SPDX-License-Identifier: MIT
#pragma once
// Threads kept for the passes of a filter run: each starts the first time a job wants it and then
// waits for the next job instead of ending, so a pass pays no thread start. One job at a time,
// from one controlling thread, which waits for it before the next; no thread outlives the pool.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace ondamere {

class WorkerPool {
 public:
  WorkerPool() = default;
  ~WorkerPool();  // ends every thread; the last job must have been waited for
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Runs task(0) .. task(n - 1) on n workers at once, n at most count: fewer when no more threads
  // can start. Returns n; with 0 nothing runs and the caller does the work itself.
  int start(int count, std::function<void(int)> task);
  // Returns once every task of the last start has returned.
  void wait();

 private:
  void serve(int index, std::uint64_t seen);

  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  std::function<void(int)> task_;
  std::uint64_t job_ = 0;  // counts the jobs started
  int wanted_ = 0;         // workers 0 .. wanted_ - 1 take the current job
  int running_ = 0;        // of them, those not yet returned
  bool quit_ = false;
};

}  // namespace ondamere
