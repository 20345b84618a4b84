#include "framework/core/UtilityTimer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/support/TestRuntime.h"

namespace {

namespace Timer = Loom::Utility::Timer;

// Steps the virtual clock one frame at a time and records the time of every call.
class TimerTest : public ::testing::Test {
 protected:
  Timer::Callback Record(std::vector<int>& into) {
    return [this, &into] { into.push_back(static_cast<int>(std::lround(runtime.Runtime().Time() * 1000))); };
  }
  void Seconds(double s) { runtime.StepSeconds(s); }

  TestSupport::TestRuntime runtime;
  std::vector<int> calls, completes;
};

// Each call lands on the first frame (1/60 s) at or after its due time.
void ExpectNear(const std::vector<int>& actual, const std::vector<int>& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 20) << i;
}

TEST_F(TimerTest, IntervalWithLoopTimesCallsThenCompletesOnce) {
  Timer::SetInterval(200, Record(calls), Record(completes), {}, 3);
  Seconds(2);
  ExpectNear(calls, {200, 400, 600});
  ExpectNear(completes, {600});
}

TEST_F(TimerTest, LoopTimesBelowOneGiveOneCall) {
  for (int loopTimes : {0, -2}) {
    calls.clear();
    completes.clear();
    Timer::SetInterval(100, Record(calls), Record(completes), {}, loopTimes);
    Seconds(1);
    EXPECT_EQ(calls.size(), 1u) << loopTimes;
    EXPECT_EQ(completes.size(), 1u) << loopTimes;
  }
}

TEST_F(TimerTest, IntervalTimeCallsOnceMoreAfterTheTotalThenCompletes) {
  Timer::SetIntervalTime(300, Record(calls), 1000, Record(completes));
  Seconds(3);
  ExpectNear(calls, {300, 600, 900, 1200});
  ExpectNear(completes, {1200});
}

TEST_F(TimerTest, CancellingStopsWithoutCompleting) {
  Engine::CancellationSource source;
  Timer::SetInterval(200, Record(calls), Record(completes), source.Token());
  Seconds(0.5);
  source.Cancel();
  Seconds(2);
  ExpectNear(calls, {200, 400});
  EXPECT_TRUE(completes.empty());

  Engine::CancellationSource other;
  Timer::SetTimeout(100, Record(calls), other.Token());
  other.Cancel();
  Seconds(1);
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(TimerTest, ADestroyedNodesTokenEndsItsTimer) {
  auto node = Engine::Node::Create("View");
  Timer::SetInterval(100, Record(calls), {}, node->DestroyToken());
  Seconds(0.25);
  Engine::Destroy(node.get());
  Seconds(1);
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(TimerTest, TimeoutFollowsTheScaledClock) {
  Timer::SetTimeout(500, Record(calls));
  runtime.Runtime().SetTimeScale(0);
  Seconds(2);
  EXPECT_TRUE(calls.empty());
  runtime.Runtime().SetTimeScale(1);
  Seconds(1);
  ExpectNear(calls, {500});
}

TEST_F(TimerTest, DelayFrameCountsFrames) {
  int at = -1;
  Timer::DelayFrame(3, [&] { at = static_cast<int>(runtime.Runtime().FrameCount()); });
  runtime.Step(2);
  EXPECT_EQ(at, -1);
  runtime.Step(1);
  EXPECT_EQ(at, 3);
}

TEST_F(TimerTest, AThrowingCallbackEndsOnlyItsOwnTimer) {
  int throws = 0;
  Timer::SetInterval(100, [&] {
    ++throws;
    throw std::runtime_error("callback failed");
  });
  Timer::SetInterval(100, Record(calls), {}, {}, 3);
  Seconds(1);
  EXPECT_EQ(throws, 1);
  EXPECT_EQ(calls.size(), 3u);
}

}  // namespace
