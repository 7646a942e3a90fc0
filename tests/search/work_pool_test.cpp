#include "search/work_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace sv {
namespace {

// Every item runs exactly once, on a thread number below the count asked,
// and the watch is told the units the items returned.
TEST(WorkPool, RunsEveryItemOnceAndCountsTheirUnits) {
  for (unsigned threads : {1u, 3u}) {
    std::vector<std::atomic<int>> runs(257);
    std::atomic<bool> thread_in_range{true};
    uint64_t last_told = 0;
    const bool ran_all = RunWorkItems(runs.size(), threads,
                                      [&](uint64_t done) {
                                        last_told = done;
                                        return true;
                                      },
                                      [&](uint64_t item, const WorkerContext& context) -> uint64_t {
                                        if (context.thread >= threads) thread_in_range = false;
                                        ++runs[item];
                                        std::this_thread::sleep_for(std::chrono::milliseconds(2));
                                        return 2;
                                      });
    EXPECT_TRUE(ran_all) << threads;
    EXPECT_TRUE(thread_in_range) << threads;
    for (size_t i = 0; i < runs.size(); ++i) ASSERT_EQ(runs[i], 1) << "item " << i << ", threads " << threads;
    // Told while the items ran: some done, never more than all.
    EXPECT_GT(last_told, 0u) << threads;
    EXPECT_LE(last_told, 2 * runs.size()) << threads;
  }
}

// Once the watch says stop, no further item starts; the running ones see
// the stop, and the call says the batch did not end.
TEST(WorkPool, AWatchThatSaysStopEndsTheBatchEarly) {
  std::atomic<uint64_t> started{0};
  std::atomic<bool> saw_stop{false};
  const uint64_t items = 100000;
  const bool ran_all = RunWorkItems(items, 2, [](uint64_t) { return false; },
                                    [&](uint64_t, const WorkerContext& context) -> uint64_t {
                                      ++started;
                                      std::this_thread::sleep_for(std::chrono::milliseconds(1));
                                      if (context.stopping()) saw_stop = true;
                                      return 1;
                                    });
  EXPECT_FALSE(ran_all);
  EXPECT_LT(started, items);
  EXPECT_TRUE(saw_stop);
}

}  // namespace
}  // namespace sv
