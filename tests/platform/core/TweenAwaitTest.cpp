/*
 * Checks when and how a coroutine waiting on a tween goes on. Await turns the end of the wait into
 * an outcome string, and also notes the frame and whether the tween was still active, so each test
 * steps the clock and compares those fields. A tween that reaches its end completes the wait; one
 * that dies earlier, or a cancelled token, ends it with OperationCanceled.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "platform/core/Cancellation.h"
#include "platform/core/Task.h"
#include "platform/core/Tween.h"
#include "tests/platform/core/TweenFixture.h"

using namespace Engine;

namespace {

class TweenAwaitTest : public TweenTests::TweenFixture {
 protected:
  // Awaits the tween and notes how the wait ended, the frame, and whether the tween still lived.
  Task<void> Await(Tween tween, CancellationToken token = {}) {
    try {
      co_await tween.ToTask(token);
      outcome = "completed";
    } catch (const OperationCanceled&) {
      // Only cancellation is caught; another exception would leave the outcome at "waiting" and
      // end the coroutine before the frame is noted.
      outcome = "canceled";
    }
    frame = rt.FrameCount();
    activeOnResume = tween.IsActive();
  }

  std::string outcome = "waiting";
  std::uint64_t frame = 0;
  bool activeOnResume = true;
};

TEST_F(TweenAwaitTest, ResumesInTheFrameTheTweenCompletes) {
  Task<void> task = Await(ValueTo(1, 1));
  // One second is four quarter-second frames, so three leave the tween just short of its end.
  Frames(3);
  EXPECT_EQ(outcome, "waiting");
  Frames(1);
  EXPECT_EQ(outcome, "completed");
  EXPECT_EQ(frame, 4u);
  EXPECT_FALSE(activeOnResume);  // the tween is gone before the awaiting code goes on
  EXPECT_EQ(value, 1);
  EXPECT_TRUE(task.IsCompleted());
}

// One way to end a running tween, and the outcome the waiting code must see.
struct EndCase {
  const char* name;
  std::function<void(Tween&, Node&)> end;
  const char* outcome;
};

TEST_F(TweenAwaitTest, AWaitForATweenThatDiesUnfinishedEndsByCancellation) {
  const EndCase cases[] = {
      {"kill", [](Tween& t, Node&) { t.Kill(); }, "canceled"},
      {"kill and complete", [](Tween& t, Node&) { t.Kill(true); }, "completed"},
      {"complete", [](Tween& t, Node&) { t.Complete(); }, "completed"},
      {"target destroyed", [](Tween&, Node& n) { Destroy(&n); }, "canceled"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture, so the last outcome must be cleared before the next wait
    // starts.
    outcome = "waiting";
    NodePtr target = Node::Create("target");
    Tween t = Tween::Scale(target, 2, 1);
    Task<void> task = Await(t);
    Frames(1);
    c.end(t, *target);
    // Destroy takes effect at the end of a frame, so the outcome is read only after one more step.
    Frames(1);
    EXPECT_EQ(outcome, c.outcome);
    EXPECT_FALSE(activeOnResume);
  }
}

TEST_F(TweenAwaitTest, CancellingTheTokenEndsTheWaitAndLeavesTheTweenPlaying) {
  CancellationSource source;
  Tween t = ValueTo(1, 1).SetEase(Ease::Linear);
  Task<void> task = Await(t, source.Token());
  Frames(2);
  source.Cancel();
  // No frame runs between the cancel and this check: the waiting code goes on inside Cancel
  // itself.
  EXPECT_EQ(outcome, "canceled");
  EXPECT_TRUE(activeOnResume);
  // The tween had played 0.5 s; these two frames bring it to its full second although nobody waits
  // for it.
  Frames(2);
  EXPECT_EQ(value, 1);
  EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenAwaitTest, TheTokenRegistrationEndsWithTheTween) {
  CancellationSource source;
  {
    Task<void> task = Await(ValueTo(1, 0.5f), source.Token());
    Frames(2);
    EXPECT_EQ(outcome, "completed");
  }
  Frames(1);        // the tween is gone now
  source.Cancel();  // reaches nothing that is left of it
  EXPECT_EQ(outcome, "completed");
}

TEST_F(TweenAwaitTest, AlreadyEndedTweensAndEmptyHandlesAnswerAtOnce) {
  Tween done = ValueTo(1, 0.25f);
  Tween killed = ValueTo(1, 1);
  // One frame is the whole length of the first tween but a quarter of the second, which is then
  // killed unfinished.
  Frames(1);
  killed.Kill();
  Task<void> a = done.ToTask();
  Task<void> b = killed.ToTask();
  Task<void> c = Tween{}.ToTask();
  CancellationSource cancelled;
  cancelled.Cancel();
  Task<void> d = ValueTo(2, 1).ToTask(cancelled.Token());
  EXPECT_TRUE(a.IsCompleted() && !a.IsFaulted());
  EXPECT_TRUE(b.IsCanceled());
  EXPECT_TRUE(c.IsCanceled());
  EXPECT_TRUE(d.IsCanceled());
}

TEST_F(TweenAwaitTest, AwaitsAWholeSequence) {
  Sequence s = Sequence::Create();
  s.Append(ValueTo(1, 0.5f)).AppendInterval(0.5f);
  Task<void> task = Await(s);
  // The tween ends after two frames, but the interval belongs to the sequence too: 0.5 + 0.5 s is
  // four frames.
  Frames(3);
  EXPECT_EQ(outcome, "waiting");
  Frames(1);
  EXPECT_EQ(outcome, "completed");
}

}  // namespace
