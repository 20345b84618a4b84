// Awaiting tweens on the virtual clock: completion, kill, every cancel behaviour, and the token
// registration that must not outlive the wait.
#include "framework/ui/LoomTwixtExtension.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "platform/core/Runtime.h"
#include "tests/support/TestRuntime.h"

namespace {

using Engine::Tween;
using Loom::LoomTwixtExtension;
using Loom::TweenCancelBehaviour;

// A token whose registrations can be counted.
struct InspectableToken {
  // Tokens handed out by Token() share this one state, so a callback registered through one of
  // them shows up in Registrations(), and Cancel() reaches them all.
  std::shared_ptr<Engine::detail::CancellationState> state = std::make_shared<Engine::detail::CancellationState>();
  Engine::CancellationToken Token() const { return Engine::CancellationToken(state); }
  void Cancel() const { state->Cancel(); }
  std::size_t Registrations() const { return state->callbacks.size(); }
};

class TweenAwaitTest : public ::testing::Test {
 protected:
  // A one-second tween of `value` from 0 to 1 (linear), counting its own callbacks.
  Tween MakeTween() {
    // The getter supplies the tween's start and the setter receives its progress. Both capture the
    // fixture, so a tween made after an earlier one starts from whatever that one left in `value`
    // unless the test resets it.
    auto tween = Tween::To([this] { return value; }, [this](float v) { value = v; }, 1.0f, 1.0f);
    tween.SetEase(Engine::Ease::Linear);
    tween.OnComplete([this] { ++completes; });
    tween.OnKill([this] { ++kills; });
    return tween;
  }

  TestSupport::TestRuntime runtime;
  float value = 0;
  int completes = 0;
  int kills = 0;
};

// Sixty-one steps outlast the one-second tween, so the wait is asked for after the end and must
// come back already completed instead of hanging on a callback that has already run. The empty
// tween throws from the call itself; nothing is reported through a faulted wait.
TEST_F(TweenAwaitTest, AFinishedTweenIsAwaitedAtOnceAndAnEmptyOneIsAnArgumentError) {
  auto tween = MakeTween();
  runtime.Step(61);
  ASSERT_FALSE(tween.IsActive());
  auto wait = LoomTwixtExtension::ToVesk(tween);
  EXPECT_TRUE(wait.IsCompleted());
  EXPECT_FALSE(wait.IsFaulted());

  try {
    (void)LoomTwixtExtension::ToVesk(Tween());
    // Reached only when nothing was thrown. The expected text is the bare word "tween", so a
    // reworded message fails here too.
    ADD_FAILURE() << "no argument error";
  } catch (const std::invalid_argument& e) {
    EXPECT_EQ(std::string(e.what()), "tween");
  }
}

// MakeTween sets its own kill callback before ToVesk attaches to the tween. A count of one after
// the natural end shows that the wait did not replace that callback, and that finishing a tween
// also kills it. `kills` is cumulative, which is why the second tween brings it to 2.
TEST_F(TweenAwaitTest, TheWaitEndsWhenTheTweenCompletesOrIsKilledAndItsOwnKillCallbackStillRuns) {
  auto tween = MakeTween();
  auto wait = LoomTwixtExtension::ToVesk(tween);
  runtime.Step(30);
  EXPECT_FALSE(wait.IsCompleted());
  runtime.Step(31);
  EXPECT_TRUE(wait.IsCompleted());
  EXPECT_FALSE(wait.IsFaulted());
  EXPECT_EQ(completes, 1);
  EXPECT_EQ(kills, 1);

  // Killed from outside, the wait ends normally too.
  value = 0;
  auto other = MakeTween();
  auto otherWait = LoomTwixtExtension::ToVesk(other);
  runtime.Step(10);
  other.Kill();
  EXPECT_TRUE(otherWait.IsCompleted());
  EXPECT_FALSE(otherWait.IsFaulted());
  EXPECT_EQ(kills, 2);
}

// Each case cancels about halfway through the tween and checks the outcome without another step,
// so the reaction has to happen inside Cancel() itself. In the table, the behaviours ending in
// CancelAwait treat the tween like their plain counterparts but end the wait as cancelled, while
// CancelAwait alone leaves the tween playing. The value 42 is no named behaviour and must act
// exactly like Kill.
TEST_F(TweenAwaitTest, ACancelledTokenActsOnTheTweenAsTheBehaviourSays) {
  struct Case {
    TweenCancelBehaviour behaviour;
    bool atEnd;         // the tween is at its end value right after the cancellation
    int completes;      // its completion callback ran that many times by then
    bool stillActive;   // it keeps playing
    bool waitCanceled;  // the wait ended by cancellation (else normally, or not yet)
  };
  const Case cases[] = {
      {TweenCancelBehaviour::Kill, false, 0, false, false},
      {TweenCancelBehaviour::KillWithCompleteCallback, true, 1, false, false},
      {TweenCancelBehaviour::Complete, true, 1, false, false},
      {TweenCancelBehaviour::CompleteWithSequenceCallback, true, 1, false, false},
      {TweenCancelBehaviour::CancelAwait, false, 0, true, true},
      {TweenCancelBehaviour::KillAndCancelAwait, false, 0, false, true},
      {TweenCancelBehaviour::KillWithCompleteCallbackAndCancelAwait, true, 1, false, true},
      {TweenCancelBehaviour::CompleteAndCancelAwait, true, 1, false, true},
      {TweenCancelBehaviour::CompleteWithSequenceCallbackAndCancelAwait, true, 1, false, true},
      {static_cast<TweenCancelBehaviour>(42), false, 0, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.behaviour));
    // These members belong to the fixture and carry over from one case to the next. `value`
    // matters twice, since the getter also makes it the start of the next tween.
    value = 0;
    completes = kills = 0;
    Engine::CancellationSource source;
    auto tween = MakeTween();
    auto wait = LoomTwixtExtension::ToVesk(tween, c.behaviour, source.Token());
    runtime.Step(30);
    source.Cancel();

    EXPECT_EQ(value == 1.0f, c.atEnd) << value;
    // Holds for every case: a tween killed midway stays near 0.5 and is not rewound to 0.
    EXPECT_GT(value, 0.4f);
    EXPECT_EQ(completes, c.completes);
    EXPECT_EQ(tween.IsActive(), c.stillActive);
    EXPECT_EQ(kills, c.stillActive ? 0 : 1);
    EXPECT_TRUE(wait.IsCompleted());
    EXPECT_EQ(wait.IsCanceled(), c.waitCanceled);
    // Thirty steps before the cancellation and forty after it make seventy, more than the
    // sixty-one a whole tween needs.
    if (c.stillActive) {
      // The tween plays on to its end after the wait was cancelled.
      runtime.Step(40);
      EXPECT_EQ(value, 1.0f);
      EXPECT_EQ(completes, 1);
      EXPECT_EQ(kills, 1);
    }
  }
}

TEST_F(TweenAwaitTest, CompletingASequenceRunsItsInnerCallbacksOnlyWhenAsked) {
  for (auto behaviour : {TweenCancelBehaviour::Complete, TweenCancelBehaviour::CompleteWithSequenceCallback}) {
    int inner = 0;
    auto sequence = Engine::Sequence::Create();
    // The callback sits at 0.9 s while the cancellation comes after ten steps, so normal playback
    // never reaches it. If `inner` becomes 1, completing the sequence ran the callback.
    sequence.Append(MakeTween()).InsertCallback(0.9f, [&] { ++inner; });
    Engine::CancellationSource source;
    auto wait = LoomTwixtExtension::ToVesk(sequence, behaviour, source.Token());
    runtime.Step(10);
    source.Cancel();
    EXPECT_TRUE(wait.IsCompleted());
    EXPECT_EQ(inner, behaviour == TweenCancelBehaviour::CompleteWithSequenceCallback ? 1 : 0);
  }
}

TEST_F(TweenAwaitTest, KillAndCancelStopsTheTweenWhereItIsAndTheAwaitingCodeSeesTheCancellation) {
  Engine::CancellationSource source;
  auto tween = MakeTween();
  bool canceled = false;
  // The coroutine uses its captures through the closure object, so the lambda is kept in a named
  // local that outlives the task. Calling a temporary lambda here would leave the resumed body
  // with dangling captures.
  auto body = [&]() -> Engine::Task<void> {
    try {
      co_await LoomTwixtExtension::WithKillAndCancel(tween, source.Token());
    } catch (const Engine::OperationCanceled&) {
      canceled = true;
    }
  };
  auto task = body();
  runtime.Step(30);
  source.Cancel();
  // Gives the awaiting coroutine a frame to resume in, so the test does not depend on it running
  // inside Cancel().
  runtime.Step();
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_TRUE(canceled);
  EXPECT_FALSE(tween.IsActive());
  EXPECT_NEAR(value, 0.5f, 0.02f);
  EXPECT_EQ(kills, 1);
  EXPECT_EQ(completes, 0);
}

// The three waits share one token and end in turn, so the count must return to 0 before the next
// wait raises it to 1 again. A registration left behind would keep a callback for a tween that has
// already ended.
TEST_F(TweenAwaitTest, TheTokenRegistrationGoesWithTheWait) {
  InspectableToken token;
  // Ended by completion.
  auto done = MakeTween();
  auto doneWait = LoomTwixtExtension::ToVesk(done, TweenCancelBehaviour::KillWithCompleteCallback, token.Token());
  EXPECT_EQ(token.Registrations(), 1u);
  runtime.Step(61);
  EXPECT_TRUE(doneWait.IsCompleted());
  EXPECT_EQ(token.Registrations(), 0u);

  // Ended by an outside kill.
  auto killed = MakeTween();
  auto killedWait = LoomTwixtExtension::ToVesk(killed, TweenCancelBehaviour::Kill, token.Token());
  EXPECT_EQ(token.Registrations(), 1u);
  killed.Kill();
  EXPECT_EQ(token.Registrations(), 0u);

  // Ended by its target's destruction.
  auto node = Engine::Node::Create("Target");
  auto moving = Tween::Scale(node->AsRef(), 2.0f, 1.0f);
  auto movingWait = LoomTwixtExtension::ToVesk(moving, TweenCancelBehaviour::Complete, token.Token());
  Engine::DestroyImmediate(node.get());
  EXPECT_TRUE(movingWait.IsCompleted());
  EXPECT_EQ(token.Registrations(), 0u);

  // A later cancellation finds nothing to act on.
  completes = 0;
  // `completes` was reset just before because the first tween had already counted its own
  // completion.
  token.Cancel();
  EXPECT_EQ(completes, 0);
}

TEST_F(TweenAwaitTest, AnAlreadyCancelledTokenReactsAtOnce) {
  Engine::CancellationSource source;
  source.Cancel();
  auto tween = MakeTween();
  // No step follows, so the tween must be killed and the wait cancelled within this call, before
  // the tween has played a frame.
  auto wait = LoomTwixtExtension::ToVesk(tween, TweenCancelBehaviour::KillAndCancelAwait, source.Token());
  EXPECT_FALSE(tween.IsActive());
  EXPECT_TRUE(wait.IsCanceled());
  EXPECT_EQ(kills, 1);
}

}  // namespace
