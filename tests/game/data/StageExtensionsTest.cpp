/*
 * Checks that StartDelayed runs an action after a number of frames or seconds, and that a stopped
 * handle or a lost host prevents it. The type of the delay picks the unit: an int counts frames, a
 * float or WaitForSeconds counts scaled game time. Tests step the runtime by hand and watch the
 * fired counter.
 */
#include "game/data/StageExtensions.h"

#include <gtest/gtest.h>

#include "platform/core/Node.h"
#include "tests/support/TestRuntime.h"

namespace {

using Marigold::StageExtensions::StartDelayed;

// Carries no behaviour; it only gives a delayed action a component to belong to.
struct Host : Engine::Component {};

class StageExtensionsTest : public ::testing::Test {
 protected:
  TestSupport::TestRuntime runtime;
  Engine::NodePtr node = Engine::Node::Create("host");
  Host* host = node->AddComponent<Host>();
  int fired = 0;
  std::function<void()> Fire() {
    return [this] { ++fired; };
  }
};

TEST_F(StageExtensionsTest, FramesCountFromTheCallAndZeroRunsInsideIt) {
  StartDelayed(host, 0, Fire());
  EXPECT_EQ(fired, 1);
  auto handle = StartDelayed(host, 2, Fire());
  EXPECT_TRUE(handle.IsRunning());
  runtime.Step(1);
  EXPECT_EQ(fired, 1);
  runtime.Step(1);
  EXPECT_EQ(fired, 2) << "on the second frame after the call";
  EXPECT_FALSE(handle.IsRunning());
  runtime.Step(5);
  EXPECT_EQ(fired, 2);
}

TEST_F(StageExtensionsTest, SecondsFollowTheScaledClock) {
  StartDelayed(host, 0.5f, Fire());
  StartDelayed(host, Marigold::WaitForSeconds{1.0f}, Fire());
  runtime.StepSeconds(0.45);
  EXPECT_EQ(fired, 0);
  // Now 0.55 seconds have passed: enough for the 0.5 wait, not for the 1.0 one. That one stays at
  // 0.55 while the scale is 0 and ends at 1.05 after the last step.
  runtime.StepSeconds(0.1);
  EXPECT_EQ(fired, 1);
  runtime.Runtime().SetTimeScale(0);
  runtime.StepSeconds(2);
  EXPECT_EQ(fired, 1) << "paused game time holds the wait";
  runtime.Runtime().SetTimeScale(1);
  runtime.StepSeconds(0.5);
  EXPECT_EQ(fired, 2);
}

TEST_F(StageExtensionsTest, StoppedRoutinesAndRoutinesOfGoneOrHiddenHostsNeverRun) {
  auto stopped = StartDelayed(host, 3, Fire());
  stopped.Stop();
  EXPECT_FALSE(stopped.IsRunning());

  auto other = Engine::Node::Create("other");
  StartDelayed(other->AddComponent<Host>(), 0.2f, Fire());
  Engine::Destroy(other.get());
  other.reset();

  auto hidden = Engine::Node::Create("hidden");
  StartDelayed(hidden->AddComponent<Host>(), 2, Fire());
  runtime.Step(1);
  // Hidden with one of its two frames still to go. Showing the node again does not resume the
  // wait; it is gone for good.
  hidden->SetActive(false);
  runtime.StepSeconds(1);
  hidden->SetActive(true);
  runtime.StepSeconds(1);
  EXPECT_EQ(fired, 0);
}

TEST(StageExtensionsText, IsNullOrEmpty) {
  const std::string text = "x";
  EXPECT_TRUE(Marigold::StageExtensions::IsNullOrEmpty(nullptr));
  EXPECT_TRUE(Marigold::StageExtensions::IsNullOrEmpty(std::string()));
  EXPECT_FALSE(Marigold::StageExtensions::IsNullOrEmpty(&text));
}

}  // namespace
