// SPDX-License-Identifier: MIT
// The pool's jobs: every index once per job, on threads kept from job to job, whatever the counts.
#include "engine/worker_pool.h"

#include <gtest/gtest.h>

#include <set>
#include <thread>
#include <vector>

namespace ondamere {
namespace {

TEST(WorkerPool, EveryIndexRunsOnceAJobOnThreadsKeptBetweenJobs) {
  WorkerPool pool;
  EXPECT_EQ(pool.start(0, [](int) { ADD_FAILURE() << "a job of no workers ran"; }), 0);
  std::set<std::thread::id> seen;
  for (int count : {3, 1, 8, 8, 2, 5, 8}) {
    std::vector<int> runs(static_cast<std::size_t>(count), 0);
    std::vector<std::thread::id> ids(runs.size());
    const int started = pool.start(count, [&](int i) {
      ++runs[static_cast<std::size_t>(i)];
      ids[static_cast<std::size_t>(i)] = std::this_thread::get_id();
    });
    ASSERT_EQ(started, count);
    pool.wait();
    EXPECT_EQ(runs, std::vector<int>(runs.size(), 1)) << count << " workers";
    for (const std::thread::id id : ids) {
      EXPECT_NE(id, std::this_thread::get_id());
      seen.insert(id);
    }
  }
  EXPECT_EQ(seen.size(), 8u) << "a job started threads beyond the most any job wanted";
}

}  // namespace
}  // namespace ondamere
