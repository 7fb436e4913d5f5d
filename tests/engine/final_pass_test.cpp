// SPDX-License-Identifier: MIT
#include "engine/final_pass.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "holey_mask.h"
#include "model_driver.h"

namespace ondamere {
namespace {

using model::testing::TestImage;
using test::holeyMask;

// What the host saw, in order: 'a' for an abort test, or the progress arguments.
struct HostLog {
  struct Call {
    char kind;
    std::int32_t done, total;
    bool operator==(const Call&) const = default;
  };
  std::vector<Call> calls;
  long abortAtCall = -1;  // the abort test with this index answers true
  std::thread::id thread;
  bool otherThread = false;
  const TestImage* output = nullptr;
};
HostLog* hostLog = nullptr;

host::Boolean recordAbort() {
  hostLog->otherThread |= std::this_thread::get_id() != hostLog->thread;
  const bool stop = static_cast<long>(hostLog->calls.size()) == hostLog->abortAtCall;
  hostLog->calls.push_back({'a', 0, 0});
  return stop ? 1 : 0;
}
void recordProgress(std::int32_t done, std::int32_t total) {
  hostLog->otherThread |= std::this_thread::get_id() != hostLog->thread;
  hostLog->calls.push_back({'p', done, total});
}

struct PassResult {
  std::int16_t result;
  TestImage out;
  std::vector<HostLog::Call> calls;
  bool otherThread;
};

PassResult runPass(model::RippleModel& m, const ParameterSet& p, const TestImage& src,
                   const std::vector<std::uint8_t>* mask, int threads, long abortAtCall = -1) {
  PassResult r{0, src, {}, false};
  std::fill(r.out.pixels.begin(), r.out.pixels.end(), 0x5A);
  HostLog log;
  log.abortAtCall = abortAtCall;
  log.thread = std::this_thread::get_id();
  hostLog = &log;
  model::PassFrame f = model::testing::frameFor(p, src, r.out, mask ? mask->data() : nullptr, src.width);
  r.result = runFinalPass(m, f, HostCalls{recordAbort, recordProgress}, threads);
  r.calls = std::move(log.calls);
  r.otherThread = log.otherThread;
  hostLog = nullptr;
  return r;
}

TEST(FinalPass, SequentialPassIsTheModelDrivenDirectly) {
  auto m = std::make_unique<model::RippleModel>();
  const TestImage src = model::testing::syntheticImage(45, 70, 4);
  TestImage direct = src;
  model::PassFrame f = model::testing::frameFor(model::testing::rippleSetting(), src, direct);
  ASSERT_TRUE(model::testing::renderDirect(*m, f));
  const PassResult r = runPass(*m, model::testing::rippleSetting(), src, nullptr, 1);
  EXPECT_EQ(r.result, 0);
  EXPECT_EQ(r.out.pixels, direct.pixels);
}

TEST(FinalPass, HostCallsOfAHundredBySixtyFour) {
  std::vector<HostLog::Call> expected;
  for (int row : {31, 63}) expected.insert(expected.end(), {{'a', 0, 0}, {'p', row, 64}});
  for (int row : {31, 63})
    for (int i = 0; i < 100; ++i) expected.insert(expected.end(), {{'a', 0, 0}, {'p', row, 64}});
  auto m = std::make_unique<model::RippleModel>();
  const TestImage src = model::testing::syntheticImage(100, 64, 3);
  for (int threads : {1, 2, 5}) {
    const PassResult r = runPass(*m, model::testing::rippleSetting(), src, nullptr, threads);
    EXPECT_EQ(r.result, 0);
    EXPECT_EQ(r.calls, expected) << threads << " threads";
    EXPECT_FALSE(r.otherThread) << "host procedures are called on the host's thread only";
  }
}

TEST(FinalPass, FewerThanThirtyTwoRowsNeverCallTheHost) {
  auto m = std::make_unique<model::RippleModel>();
  const PassResult r = runPass(*m, model::testing::rippleSetting(), model::testing::syntheticImage(40, 31, 3), nullptr, 4);
  EXPECT_EQ(r.result, 0);
  EXPECT_TRUE(r.calls.empty());
}

TEST(FinalPass, ThreadsGiveTheSequentialBytes) {
  struct Case {
    int w, h, channels;
    bool mask;
    int showEdges;
  } cases[] = {
      {37, 200, 3, false, 0}, {37, 200, 4, true, 2}, {1, 300, 4, true, 0}, {300, 1, 3, true, 0},
      {23, 127, 3, true, 0},  {23, 129, 4, false, 2}, {19, 193, 4, true, 2}, {8, 64, 3, true, 0},
      // Shares taken at rows between those whose mask history the scan keeps (every 11th here).
      {33, 700, 3, true, 0},
  };
  const int cores = static_cast<int>(std::max(2u, std::thread::hardware_concurrency()));
  auto m = std::make_unique<model::RippleModel>();
  for (const Case& c : cases) {
    const TestImage src = model::testing::syntheticImage(c.w, c.h, c.channels);
    const std::vector<std::uint8_t> mask = holeyMask(c.w, c.h);
    ParameterSet p = model::testing::rippleSetting();
    p[showEdges] = c.showEdges;
    p[backgroundColor] = c.showEdges ? 0x3000000 : 0x102030;
    const PassResult sequential = runPass(*m, p, src, c.mask ? &mask : nullptr, 1);
    for (int threads : {2, 3, cores, c.h + 5}) {
      const PassResult r = runPass(*m, p, src, c.mask ? &mask : nullptr, threads);
      EXPECT_EQ(r.result, 0);
      EXPECT_EQ(r.out.pixels, sequential.out.pixels)
          << c.w << "x" << c.h << "x" << c.channels << (c.mask ? " mask" : "") << ", " << threads << " threads";
      EXPECT_EQ(r.calls, sequential.calls);
    }
  }
}

TEST(FinalPass, AbortLeavesWhatTheSequentialPassLeaves) {
  auto m = std::make_unique<model::RippleModel>();
  const TestImage src = model::testing::syntheticImage(30, 260, 4);
  const std::vector<std::uint8_t> mask = holeyMask(30, 260);
  // Calls: the first sweep makes 8 pairs; the shading sweep 30 pairs per checkpoint row.
  for (long abortAt : {0L, 6L, 16L, 16L + 2 * 30 * 3 + 14, 16L + 2 * 30 * 7 + 58}) {
    const PassResult sequential = runPass(*m, model::testing::rippleSetting(), src, &mask, 1, abortAt);
    EXPECT_EQ(sequential.result, -128);
    EXPECT_EQ(static_cast<long>(sequential.calls.size()), abortAt + 1);
    for (int threads : {2, 4, 9}) {
      const PassResult r = runPass(*m, model::testing::rippleSetting(), src, &mask, threads, abortAt);
      EXPECT_EQ(r.result, -128);
      EXPECT_EQ(r.calls, sequential.calls);
      EXPECT_EQ(r.out.pixels, sequential.out.pixels) << "abort at call " << abortAt << ", " << threads << " threads";
    }
  }
}

TEST(FinalPass, AbortKeepsTheRowsAlreadyWritten) {
  auto m = std::make_unique<model::RippleModel>();
  const TestImage src = model::testing::syntheticImage(20, 100, 3);
  const PassResult full = runPass(*m, model::testing::rippleSetting(), src, nullptr, 1);
  // Abort at the first test of row 63 in the shading sweep: rows 0 to 62 are shaded, the rest copied.
  const long abortAt = 2 * 3 + 2 * 20;
  const PassResult r = runPass(*m, model::testing::rippleSetting(), src, nullptr, 4, abortAt);
  EXPECT_EQ(r.result, -128);
  const std::size_t split = static_cast<std::size_t>(63) * src.rowBytes;
  EXPECT_TRUE(std::equal(r.out.pixels.begin(), r.out.pixels.begin() + split, full.out.pixels.begin()));
  EXPECT_TRUE(std::equal(r.out.pixels.begin() + split, r.out.pixels.end(), src.pixels.begin() + split));
}

// Without a mask the output gets no copy of the source first; an abort still leaves the source in
// every pixel not yet shaded, and the untouched output below a first-sweep abort.
TEST(FinalPass, AbortWithoutAMaskLeavesTheSourceWhereNothingWasShaded) {
  auto m = std::make_unique<model::RippleModel>();
  const TestImage src = model::testing::syntheticImage(20, 100, 3);
  const PassResult full = runPass(*m, model::testing::rippleSetting(), src, nullptr, 1);
  const std::size_t row = static_cast<std::size_t>(src.rowBytes), px = 3;
  // The first sweep makes 3 pairs of calls (rows 31, 63, 95), the shading sweep 20 pairs a checkpoint row.
  const struct {
    long abortAt;
    std::size_t shadedEnd, copiedEnd;  // bytes shaded from the start, then copied from the source
  } cases[] = {{0, 0, 31 * row},
               {4, 0, 95 * row},
               {6, 31 * row, 100 * row},
               {6 + 2 * (20 + 7), 63 * row + 7 * px, 100 * row},
               {6 + 2 * (40 + 19), 95 * row + 19 * px, 100 * row}};
  for (const auto& c : cases)
    for (int threads : {1, 4}) {
      const PassResult r = runPass(*m, model::testing::rippleSetting(), src, nullptr, threads, c.abortAt);
      EXPECT_EQ(r.result, -128);
      std::vector<std::uint8_t> expected(src.pixels.size(), 0x5A);
      std::copy(full.out.pixels.begin(), full.out.pixels.begin() + c.shadedEnd, expected.begin());
      std::copy(src.pixels.begin() + c.shadedEnd, src.pixels.begin() + c.copiedEnd, expected.begin() + c.shadedEnd);
      EXPECT_EQ(r.out.pixels, expected) << "abort at call " << c.abortAt << ", " << threads << " threads";
    }
}

TEST(FinalPass, HalfBuiltToneTableFromAnInterruptedPass) {
  const TestImage src = model::testing::syntheticImage(25, 300, 3);
  ParameterSet p = model::testing::rippleSetting();
  p[brightness] = 77 | (13 << 9);
  auto fresh = std::make_unique<model::RippleModel>();
  const PassResult expected = runPass(*fresh, p, src, nullptr, 1);
  for (int threads : {1, 3}) {
    auto m = std::make_unique<model::RippleModel>();
    // Abort at row 127 of the first sweep: 127 table rows built.
    EXPECT_EQ(runPass(*m, p, src, nullptr, threads, 6).result, -128);
    EXPECT_EQ(m->tones.nextRow, 127);
    EXPECT_EQ(runPass(*m, p, src, nullptr, threads).out.pixels, expected.out.pixels) << threads;
  }
}

}  // namespace
}  // namespace ondamere
