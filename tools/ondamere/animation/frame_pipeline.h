// SPDX-License-Identifier: MIT
#pragma once
// Frames rendered on the main thread are encoded alongside on threads of their own and appended
// to the animation in order. At most `inFlight` frames wait or are being encoded at any time, so
// memory stays bounded however long the animation.
#include <condition_variable>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

#include "animation/animation_writer.h"

namespace ondamere::cli {

class FramePipeline {
 public:
  FramePipeline(AnimationWriter& writer, int workers, int inFlight);
  ~FramePipeline();  // stops the workers; frames not yet appended are dropped
  FramePipeline(const FramePipeline&) = delete;
  FramePipeline& operator=(const FramePipeline&) = delete;

  // Hands over the next frame; waits while the pipeline is full. Rethrows an encoder's error.
  void push(Image frame);
  // Waits until every frame is appended. Rethrows an encoder's error.
  void finish();

 private:
  void work();
  void appendReady();  // under appendMutex_
  void rethrow();      // under mutex_

  AnimationWriter& writer_;
  int inFlightLimit_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::pair<int, Image>> waiting_;
  std::map<int, EncodedFrame> encoded_;
  int pushed_ = 0;
  int appended_ = 0;
  bool stopping_ = false;
  std::exception_ptr error_;
  std::mutex appendMutex_;
  std::vector<std::thread> workers_;
};

}  // namespace ondamere::cli
