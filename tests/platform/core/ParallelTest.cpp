// Work split over the helper threads: every item runs exactly once and the call returns only when
// all are done, for any mix of item and thread counts, for calls made from several threads at
// once (as picture decoders do) and for a call made from inside another one's item.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/core/Parallel.h"

using namespace Engine;

namespace {

// Runs `count` items on `threads` threads and checks each ran once before the call returned.
void ExpectEachOnce(std::size_t count, int threads) {
  std::vector<std::atomic<int>> runs(count);
  Parallel::For(count, threads, [&](std::size_t i) { ++runs[i]; });
  for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(runs[i].load(), 1) << "item " << i << " of " << count;
}

}  // namespace

TEST(ParallelTest, EveryItemRunsOnceBeforeTheCallReturns) {
  const struct {
    std::size_t count;
    int threads;
  } cases[] = {{0, 8}, {1, 8}, {3, 8}, {7, 1}, {1000, 3}, {1000, 8}, {5, 0}, {64, 100}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " items on " << c.threads << " threads");
    for (int round = 0; round < 20; ++round) ExpectEachOnce(c.count, c.threads);
  }
}

TEST(ParallelTest, CallsFromSeveralThreadsAndFromInsideAnItemAllFinish) {
  std::vector<std::thread> callers;
  std::atomic<int> failures{0};
  for (int t = 0; t < 4; ++t)
    callers.emplace_back([&] {
      for (int round = 0; round < 50; ++round) {
        std::atomic<std::size_t> sum{0};
        Parallel::For(16, 8, [&](std::size_t outer) {
          Parallel::For(10, 4, [&](std::size_t inner) { sum += outer * 10 + inner; });
        });
        if (sum != 159 * 160 / 2) ++failures;
      }
    });
  for (auto& t : callers) t.join();
  EXPECT_EQ(failures.load(), 0);
}

// Work started runs beside the caller, which goes on at once: the work waits for the caller here,
// and pixel work the caller splits meanwhile still finishes with every helper's share.
TEST(ParallelTest, StartedWorkRunsBesideTheCallerAndLeavesHelpersForPixelWork) {
  std::atomic<bool> callerWentOn{false};
  std::atomic<int> finished{0};
  constexpr int kStarted = 4;
  for (int i = 0; i < kStarted; ++i)
    Engine::Parallel::Start([&] {
      while (!callerWentOn) std::this_thread::yield();
      if (++finished == kStarted) finished.notify_all();
    });
  std::vector<std::atomic<int>> runs(256);
  Engine::Parallel::For(runs.size(), Engine::Parallel::Threads(), [&](std::size_t i) { ++runs[i]; });
  for (const auto& r : runs) EXPECT_EQ(r.load(), 1);
  callerWentOn = true;
  for (int n = finished; n < kStarted; n = finished) finished.wait(n);
  EXPECT_EQ(finished.load(), kStarted);
}
