// SPDX-License-Identifier: MIT
#include "model/math/large_reduction.h"

#include <cstdint>

#include "model/math/lanes_scalar.h"
#include "model/math/kernels.h"

namespace ondamere::math {
namespace {

// 2 / pi in binary, 64 bits a word from the first bit after the point, one word of zeros before.
constexpr std::uint64_t kTwoOverPiBits[] = {
    0,
    0xa2f9836e4e441529ull, 0xfc2757d1f534ddc0ull, 0xdb6295993c439041ull, 0xfe5163abdebbc561ull,
    0xb7246e3a424dd2e0ull, 0x06492eea09d1921cull, 0xfe1deb1cb129a73eull, 0xe88235f52ebb4484ull,
    0xe99c7026b45f7e41ull, 0x3991d639835339f4ull, 0x9c845f8bbdf9283bull, 0x1ff897ffde05980full,
    0xef2f118b5a0a6d1full, 0x6d367ecf27cb09b7ull, 0x4f463f669e5fea2dull, 0x7527bac7ebe5f17bull,
    0x3d0739f78a5292eaull, 0x6bfb5fb11f8d5d08ull, 0x56033046fc7b6babull, 0xf0cfbc209af4361dull,
    0xa9e391615ee61b08ull, 0x6599855f14a06840ull,
};
constexpr int kWords = sizeof(kTwoOverPiBits) / sizeof(kTwoOverPiBits[0]);

// Bits p .. p + 63 of 2 / pi (bit 1 is the first after the point; bits at p <= 0 are 0).
std::uint64_t bitsAt(int p) {
  const int q = p + 63;  // index of bit p counted from the start of word 0
  const int word = q / 64, shift = q % 64;
  const auto at = [](int w) { return w < kWords ? kTwoOverPiBits[w] : 0; };
  return shift == 0 ? at(word) : (at(word) << shift) | (at(word + 1) >> (64 - shift));
}

// a * b = hi * 2^64 + lo, in halves of 32 bits (no wider integer type on every target).
void mul64(std::uint64_t a, std::uint64_t b, std::uint64_t& hi, std::uint64_t& lo) {
  const std::uint64_t a0 = a & 0xFFFFFFFFu, a1 = a >> 32, b0 = b & 0xFFFFFFFFu, b1 = b >> 32;
  const std::uint64_t p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  const std::uint64_t mid = (p00 >> 32) + (p01 & 0xFFFFFFFFu) + (p10 & 0xFFFFFFFFu);
  lo = (mid << 32) | (p00 & 0xFFFFFFFFu);
  hi = p11 + (p01 >> 32) + (p10 >> 32) + (mid >> 32);
}

}  // namespace

Reduced reduceLarge(double x) {
  const std::uint64_t bits = bitsOf(x);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  const std::uint64_t m = (bits & ((1ull << 52) - 1)) | (biased ? 1ull << 52 : 0);
  const int e = (biased ? biased : 1) - 1075;  // |x| = m 2^e

  // |x| 2 / pi mod 4 = m W 2^-190 mod 4, W the 192 bits of 2 / pi from bit e - 1: the bits before
  // it give multiples of 4, the bits after it less than 2^-135.
  const int p = e - 1;
  const std::uint64_t w0 = bitsAt(p), w1 = bitsAt(p + 64), w2 = bitsAt(p + 128);
  std::uint64_t h2, l2, h1, l1, h0, l0;
  mul64(m, w2, h2, l2);
  mul64(m, w1, h1, l1);
  mul64(m, w0, h0, l0);
  // The product in words r3 r2 r1 r0.
  std::uint64_t r1 = h2 + l1;
  std::uint64_t carry = r1 < h2;
  std::uint64_t r2 = h1 + carry;
  carry = r2 < carry;
  r2 += l0;
  carry += r2 < l0;
  const std::uint64_t r3 = h0 + carry;
  // The whole part mod 4 is bits 190 and 191; the fraction the 128 bits below them.
  const std::uint64_t whole = (r3 << 2) | (r2 >> 62);
  const std::uint64_t f1 = (r2 << 2) | (r1 >> 62), f0 = (r1 << 2) | (l2 >> 62);

  // Round to the nearest quadrant: a fraction of one half or more counts as the next one, below 0.
  const bool up = (f1 >> 63) != 0;
  int quadrant = static_cast<int>((whole + (up ? 1 : 0)) & 3);
  // |fraction| in units of 2^-128: f1 f0, or 2^128 minus it when rounded up; at most 2^127.
  std::uint64_t g1 = f1, g0 = f0;
  if (up) {
    g0 = ~f0 + 1;
    g1 = ~f1 + (g0 == 0 ? 1 : 0);
  }
  // As a double with its tail: g1 rounded (g1 <= 2^63, so it converts back exactly) and what
  // that rounding lost, plus g0.
  const double d1 = static_cast<double>(g1);
  const double lost = static_cast<double>(static_cast<std::int64_t>(g1 - static_cast<std::uint64_t>(d1)));
  const double fh0 = d1 * 0x1p-64;
  const double fl0 = lost * 0x1p-64 + static_cast<double>(g0) * 0x1p-128;
  double fh, fl;
  twoSum(fh0, fl0, fh, fl);
  double ph, pl;
  twoProd(fh, kPio2Hi, ph, pl);
  const double lo = pl + (fh * kPio2Lo + fl * kPio2Hi);
  double rh, rl;
  twoSum(ph, lo, rh, rl);
  if (up != (x < 0)) {
    rh = -rh;
    rl = -rl;
  }
  if (x < 0) {
    quadrant = (4 - quadrant) & 3;
  }
  return {rh, rl, quadrant};
}

}  // namespace ondamere::math
