// SPDX-License-Identifier: MIT
#pragma once
// The replaceable handler behind a platform seam (front ends and tests install their own); a
// copy is taken under the lock, so a handler may be swapped while another thread calls it.
#include <mutex>
#include <utility>

namespace ondamere::platform {

template <class Handler>
class HandlerSlot {
 public:
  void set(Handler h) {
    std::lock_guard lock(mutex_);
    handler_ = std::move(h);
  }
  Handler get() const {
    std::lock_guard lock(mutex_);
    return handler_;
  }

 private:
  mutable std::mutex mutex_;
  Handler handler_;
};

}  // namespace ondamere::platform
