// SPDX-License-Identifier: MIT
#include "animation/frame_pipeline.h"

namespace ondamere::cli {

FramePipeline::FramePipeline(AnimationWriter& writer, int workers, int inFlight)
    : writer_(writer), inFlightLimit_(inFlight < 1 ? 1 : inFlight) {
  for (int i = 0; i < (workers < 1 ? 1 : workers); ++i) workers_.emplace_back([this] { work(); });
}

FramePipeline::~FramePipeline() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (std::thread& t : workers_) t.join();
}

void FramePipeline::rethrow() {
  if (error_) std::rethrow_exception(error_);
}

void FramePipeline::push(Image frame) {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return error_ || pushed_ - appended_ < inFlightLimit_; });
  rethrow();
  waiting_.emplace_back(pushed_++, std::move(frame));
  changed_.notify_all();
}

void FramePipeline::finish() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return error_ || appended_ == pushed_; });
  rethrow();
}

void FramePipeline::work() {
  for (;;) {
    std::pair<int, Image> job;
    {
      std::unique_lock lock(mutex_);
      changed_.wait(lock, [this] { return stopping_ || error_ || !waiting_.empty(); });
      if (stopping_ || error_) return;
      job = std::move(waiting_.front());
      waiting_.pop_front();
    }
    try {
      EncodedFrame done = writer_.encode(std::move(job.second), job.first);
      {
        std::lock_guard lock(mutex_);
        encoded_.emplace(job.first, std::move(done));
      }
      std::lock_guard appending(appendMutex_);
      appendReady();
    } catch (...) {
      std::lock_guard lock(mutex_);
      if (!error_) error_ = std::current_exception();
      changed_.notify_all();
      return;
    }
  }
}

void FramePipeline::appendReady() {
  for (;;) {
    EncodedFrame next;
    int index = 0;
    {
      std::lock_guard lock(mutex_);
      auto found = encoded_.find(appended_);
      if (found == encoded_.end() || error_ || stopping_) return;
      index = found->first;
      next = std::move(found->second);
      encoded_.erase(found);
    }
    writer_.append(std::move(next), index);
    {
      std::lock_guard lock(mutex_);
      ++appended_;
    }
    changed_.notify_all();
  }
}

}  // namespace ondamere::cli
