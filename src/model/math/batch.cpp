// SPDX-License-Identifier: MIT
// The batch forms' dispatch: the widest vector unit the CPU has, chosen once; the portable loop
// elsewhere.
#include <atomic>
#ifdef ONDAMERE_X86_BATCHES
#include <cpuid.h>
#endif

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
  if (level == Level::avx512) return kAvx512Batch;
  if (level == Level::avx2) return kAvx2Batch;
  if (level == Level::sse2) return kSse2Batch;
#endif
#ifdef ONDAMERE_SIMD128_BATCHES
  if (level == Level::simd128) return kSimd128Batch;
#endif
  (void)level;
  return kScalarBatch;
}

#ifdef ONDAMERE_X86_BATCHES
// Whether the system saves and restores the mask registers and all 32 registers' 512 bits (XCR0's
// SSE, AVX, opmask, ZMM_Hi256 and Hi16_ZMM state): without it AVX-512 must not be used even where
// the CPU has it.
bool systemSavesAvx512() {
  unsigned a = 0, b = 0, c = 0, d = 0;
  if (!__get_cpuid(1, &a, &b, &c, &d) || !(c & bit_OSXSAVE)) return false;
  unsigned lo = 0, hi = 0;
  __asm__("xgetbv" : "=a"(lo), "=d"(hi) : "c"(0));
  return (lo & 0xe6u) == 0xe6u;
}

bool hasAvx512() {
  return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
         __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512vl") &&
         __builtin_cpu_supports("avx512cd") && systemSavesAvx512();
}
#endif

Level detectLevel() {
#ifdef ONDAMERE_X86_BATCHES
  __builtin_cpu_init();
  if (hasAvx512()) return Level::avx512;
  if (__builtin_cpu_supports("avx2")) return Level::avx2;
  return Level::sse2;
#elif defined(ONDAMERE_SIMD128_BATCHES)
  return Level::simd128;
#else
  return Level::scalar;
#endif
}

// Asked once: CPUID may trap to a hypervisor.
Level bestLevel() {
  static const Level best = detectLevel();
  return best;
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
  // x86's levels are ordered: a CPU with AVX-512 has AVX2, one with AVX2 has SSE2.
  if (level == Level::sse2) return best == Level::avx2 || best == Level::avx512;
  return level == Level::avx2 && best == Level::avx512;
}

const char* levelName(Level level) {
  switch (level) {
    case Level::scalar: return "scalar";
    case Level::sse2: return "SSE2";
    case Level::avx2: return "AVX2";
    case Level::avx512: return "AVX-512";
    case Level::simd128: return "SIMD128";
  }
  return "?";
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
