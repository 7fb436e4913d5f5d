// SPDX-License-Identifier: MIT
#include "row_cache_failure.h"

#include <atomic>
#include <cstddef>
#include <new>

namespace {
std::atomic<bool> failing{false};
}

namespace ondamere::test {
RowCacheFailure::RowCacheFailure() { failing = true; }
RowCacheFailure::~RowCacheFailure() { failing = false; }
}  // namespace ondamere::test

// The replaceable nothrow array form; otherwise it takes memory as the throwing form does.
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  if (failing) return nullptr;
  try {
    return ::operator new[](size);
  } catch (...) {
    return nullptr;
  }
}
