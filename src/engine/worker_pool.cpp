// SPDX-License-Identifier: MIT
#include "engine/worker_pool.h"

#include <algorithm>

namespace ondamere {

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

int WorkerPool::start(int count, std::function<void(int)> task) {
  const std::size_t n = static_cast<std::size_t>(std::max(0, count));
  try {
    // A new thread has seen every job so far: it waits for the next one.
    while (threads_.size() < n)
      threads_.emplace_back(&WorkerPool::serve, this, static_cast<int>(threads_.size()), job_);
  } catch (...) {
    // No more threads now: the job runs on those there are.
  }
  const int workers = static_cast<int>(std::min(n, threads_.size()));
  if (workers == 0) return 0;
  {
    std::lock_guard lock(mutex_);
    task_ = std::move(task);
    wanted_ = workers;
    running_ = workers;
    ++job_;
  }
  wake_.notify_all();
  return workers;
}

void WorkerPool::wait() {
  std::unique_lock lock(mutex_);
  done_.wait(lock, [this] { return running_ == 0; });
}

void WorkerPool::serve(int index, std::uint64_t seen) {
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return quit_ || (job_ != seen && index < wanted_); });
      if (quit_) return;
      seen = job_;
    }
    task_(index);
    bool last;
    {
      std::lock_guard lock(mutex_);
      last = --running_ == 0;
    }
    if (last) done_.notify_all();
  }
}

}  // namespace ondamere
