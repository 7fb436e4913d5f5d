// SPDX-License-Identifier: MIT
// The batch forms' dispatch: the widest vector unit the CPU has, chosen once; the portable loop
// elsewhere.
#include <atomic>

#include "model/math/batch_table.h"
#include "model/math/functions.h"

namespace ondamere::math {
namespace {

void sinEach(const double* x, double* out, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) out[i] = sin(x[i]);
}
void cosEach(const double* x, double* out, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) out[i] = cos(x[i]);
}
void atan2Each(const double* y, const double* x, double* out, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) out[i] = atan2(y[i], x[i]);
}
void powHalfEach(const double* x, double* out, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) out[i] = powHalf(x[i]);
}
constexpr BatchTable kScalarBatch = {sinEach, cosEach, atan2Each, powHalfEach};

const BatchTable& tableOf(Level level) {
#ifdef ONDAMERE_X86_BATCHES
  if (level == Level::avx2) return kAvx2Batch;
  if (level == Level::sse2) return kSse2Batch;
#endif
#ifdef ONDAMERE_SIMD128_BATCHES
  if (level == Level::simd128) return kSimd128Batch;
#endif
  (void)level;
  return kScalarBatch;
}

Level bestLevel() {
#ifdef ONDAMERE_X86_BATCHES
  __builtin_cpu_init();
  if (__builtin_cpu_supports("avx2")) return Level::avx2;
  return Level::sse2;
#elif defined(ONDAMERE_SIMD128_BATCHES)
  return Level::simd128;
#else
  return Level::scalar;
#endif
}

std::atomic<const BatchTable*>& current() {
  static std::atomic<const BatchTable*> table{&tableOf(bestLevel())};
  return table;
}

std::atomic<Level>& currentLevel() {
  static std::atomic<Level> level{bestLevel()};
  return level;
}

const BatchTable& table() { return *current().load(std::memory_order_relaxed); }

}  // namespace

bool levelSupported(Level level) {
  const Level best = bestLevel();
  if (level == Level::scalar || level == best) return true;
  // x86's levels are ordered: a CPU with AVX2 has SSE2.
  return level == Level::sse2 && best == Level::avx2;
}

Level batchLevel() { return currentLevel().load(); }

bool forceBatchLevel(Level level) {
  if (!levelSupported(level)) return false;
  currentLevel().store(level);
  current().store(&tableOf(level));
  return true;
}

void sinBatch(const double* x, double* out, std::size_t n) { table().sin(x, out, n); }
void cosBatch(const double* x, double* out, std::size_t n) { table().cos(x, out, n); }
void atan2Batch(const double* y, const double* x, double* out, std::size_t n) { table().atan2(y, x, out, n); }
void powHalfBatch(const double* x, double* out, std::size_t n) { table().powHalf(x, out, n); }

}  // namespace ondamere::math
