/*
 * Plays timelines of tweens frame by frame and checks which callbacks run, in which frame and
 * order, and what values are left on the node. Logged tweens and LogCall callbacks write to one
 * shared list as "name@frame", so a single comparison covers both order and timing. A call to
 * Frames without a step length advances 0.25 s per frame, so a time of 0.75 s is reached in frame
 * 3.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Tween.h"
#include "tests/platform/core/TweenFixture.h"

using namespace Engine;
using TweenTests::Counter;

namespace {

class SequenceTest : public TweenTests::TweenFixture {
 protected:
  // A one-second-or-so tween that writes nothing and logs its start and completion.
  Tween Logged(const std::string& name, float duration) {
    // The setter is empty because only the callbacks matter here; the tween has no node as its
    // target.
    return Tween::To([] { return 0.0f; }, [](float) {}, 1, duration)
        .OnStart([this, name] { Log(name + ".start"); })
        .OnComplete([this, name] { Log(name + ".complete"); });
  }
  // The name is captured by value, since the callback runs long after the argument is gone.
  std::function<void()> LogCall(const std::string& name) {
    return [this, name] { Log(name); };
  }
  // Events are noted with the frame, counted from the last Restart of the log.
  void Log(const std::string& event) { events.push_back(event + "@" + std::to_string(rt.FrameCount() - firstFrame)); }
  // Makes the current frame number zero, so that cases run one after another in a test can expect
  // the same frame numbers.
  void RestartLog() {
    events.clear();
    firstFrame = rt.FrameCount();
  }

  std::vector<std::string> events;
  std::uint64_t firstFrame = 0;
};

TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbacksKeepTheirTimes) {
  Sequence s = Sequence::Create();
  s.Append(Logged("A", 0.5f))             // 0    - 0.5
      .Join(Logged("B", 0.25f))           // 0    - 0.25
      .AppendInterval(0.25f)              // 0.5  - 0.75
      .AppendCallback(LogCall("call1"))   // 0.75
      .Append(Logged("C", 0.5f))          // 0.75 - 1.25
      .Insert(0.25f, Logged("D", 0.25f))  // 0.25 - 0.5
      .InsertCallback(1.0f, LogCall("call2"))
      .OnComplete(LogCall("seq.complete"));
  // The length is the end of the last item to finish: C starts at 0.75 and takes 0.5.
  EXPECT_FLOAT_EQ(s.Duration(), 1.25f);
  Frames(6);
  // An item whose start falls exactly on the end of a frame starts in the next one: D, at 0.25, is
  // logged in frame 2, and C, at 0.75, in frame 4. Completions and callbacks on such an edge
  // belong to the frame that reaches it, so call1, also at 0.75, is in frame 3. Within frame 2, A,
  // which began earlier, is reported before D.
  EXPECT_EQ(events, (std::vector<std::string>{"A.start@1", "B.start@1", "B.complete@1", "A.complete@2", "D.start@2",
                                              "D.complete@2", "call1@3", "C.start@4", "call2@4", "C.complete@5",
                                              "seq.complete@5"}));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, PrependPushesTheRestBack) {
  Sequence s = Sequence::Create();
  // Each prepend shifts what is already there: A moves from 0 to 0.25 and then to 0.5, B from 0 to
  // 0.25. Join starts with the item added last, which is the interval now at 0, not with A at the
  // end of the timeline.
  s.Append(Logged("A", 0.5f)).Prepend(Logged("B", 0.25f)).PrependInterval(0.25f).Join(Logged("C", 0.25f));
  EXPECT_FLOAT_EQ(s.Duration(), 1.0f);
  Frames(4);
  // interval and C 0 - 0.25, B 0.25 - 0.5, A 0.5 - 1
  EXPECT_EQ(events, (std::vector<std::string>{"C.start@1", "C.complete@1", "B.start@2", "B.complete@2", "A.start@3",
                                              "A.complete@4"}));
}

TEST_F(SequenceTest, ScaleBounceEndsOnTimeWithEachStepStartingWhereTheLastEnded) {
  node->Rect().SetLocalScale({1, 1, 1});
  Counter completed;
  Sequence s = Sequence::Create();
  s.Append(Tween::Scale(node, 1.01f, 0.06f))
      .Append(Tween::Scale(node, 0.98f, 0.08f))
      .Append(Tween::Scale(node, 1.0f, 0.04f))
      .OnComplete(completed.Callback());
  Frames(3, 0.02f);
  // The tolerance leaves room for rounding in the sum of the 0.02 s steps, which may end just
  // beside the 0.06 s edge.
  EXPECT_NEAR(node->Rect().LocalScale().x, 1.01f, 1e-3f);
  Frames(4, 0.02f);
  EXPECT_NEAR(node->Rect().LocalScale().x, 0.98f, 1e-3f);
  Frames(1, 0.02f);  // 0.16 s
  EXPECT_EQ(completed.calls, 0);
  // Nine steps add up to 0.18 s only up to rounding; the tenth puts the end clearly behind.
  Frames(2, 0.02f);  // 0.2 s: past the 0.18 s of the whole
  EXPECT_EQ(completed.calls, 1);
  // Exact, unlike the checks above: a completed tween leaves its end value, not one close to it.
  EXPECT_EQ(node->Rect().LocalScale(), (Vec3{1, 1, 1}));
}

TEST_F(SequenceTest, RestartLoopsRewindAndReplayCallbacks) {
  node->Rect().SetLocalPosition({0, 0, 0});
  Counter calls;
  Sequence s = Sequence::Create();
  s.Append(Tween::LocalMoveY(node, 10, 1).SetEase(Ease::Linear))
      .Append(Tween::LocalMoveY(node, -20, 2).SetEase(Ease::Linear))
      .Append(Tween::LocalMoveY(node, 0, 1).SetEase(Ease::Linear))
      .AppendCallback(calls.Callback())
      .SetLoops(3);
  // One loop lasts 1 + 2 + 1 = 4 s, which is 16 frames. The callback sits at the very end of it
  // and must run before the timeline rewinds.
  Frames(16);  // one loop
  EXPECT_EQ(node->Rect().LocalPosition().y, 0);
  EXPECT_EQ(calls.calls, 1);
  Frames(2);  // half a second into the second loop: the first move plays again from its start
  EXPECT_FLOAT_EQ(node->Rect().LocalPosition().y, 5);
  // 16 + 2 + 30 = 48 frames are 12 s, exactly three loops, with one callback in each.
  Frames(30);
  EXPECT_EQ(calls.calls, 3);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, RestartRewindsTheTimelineAndPlaysItAgain) {
  node->Rect().SetAnchoredPosition({0, 0});
  Counter calls;
  Sequence s = Sequence::Create();
  s.Append(Tween::AnchorMoveX(node, 10, 0.5f).SetEase(Ease::Linear))
      .AppendCallback(calls.Callback())
      .Append(Tween::AnchorMoveY(node, 10, 0.5f).SetEase(Ease::Linear));
  // At 0.75 s the x move is done, the callback at 0.5 s has run, and the y move is halfway.
  Frames(3);
  EXPECT_EQ(node->Rect().AnchoredPosition(), (Vec2{10, 5}));
  s.Restart();
  // Restart puts the start values back at once, before another frame runs.
  EXPECT_EQ(node->Rect().AnchoredPosition(), (Vec2{0, 0}));
  Frames(3);
  EXPECT_EQ(node->Rect().AnchoredPosition(), (Vec2{10, 5}));
  // One call for each pass: the restart makes the callback due again.
  EXPECT_EQ(calls.calls, 2);
  Frames(1);
  EXPECT_EQ(node->Rect().AnchoredPosition(), (Vec2{10, 10}));
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, YoyoLoopsPlayTheTimelineBackwards) {
  node->Rect().SetLocalPosition({0, 0, 0});
  Sequence s = Sequence::Create();
  s.Append(Tween::LocalMoveY(node, 10, 1).SetEase(Ease::Linear))
      .Append(Tween::LocalMoveX(node, 10, 1).SetEase(Ease::Linear))
      .SetLoops(2, LoopType::Yoyo);
  // Calls add up, as the timeline is not reset between them: the checks below stand at frames 6,
  // 10, 14 and 16.
  auto at = [&](int frames) {
    Frames(frames);
    return node->Rect().LocalPosition();
  };
  // The timeline is 2 s long, so in the second loop a time t shows the state at 4 - t: 2.5 s looks
  // like 1.5 s, and 3.5 s like 0.5 s.
  EXPECT_EQ(at(6), (Vec3{5, 10, 0}));  // 1.5 s
  EXPECT_EQ(at(4), (Vec3{5, 10, 0}));  // 2.5 s: back over the x move
  EXPECT_EQ(at(4), (Vec3{0, 5, 0}));   // 3.5 s: back over the y move
  EXPECT_EQ(at(2), (Vec3{0, 0, 0}));
  EXPECT_FALSE(s.IsActive());
}

struct CompleteCase {
  bool withSequenceCallbacks;
  int nested;  // completions of the inner tween plus sequence callbacks
};

TEST_F(SequenceTest, CompleteRunsInnerCallbacksOnlyWhenAsked) {
  for (const auto& c : {CompleteCase{false, 0}, CompleteCase{true, 2}}) {
    SCOPED_TRACE(c.withSequenceCallbacks);
    node->Rect().SetAnchoredPosition({0, 0});
    Counter inner, own;
    Sequence s = Sequence::Create();
    s.Append(Tween::AnchorMove(node, {50, 0}, 1).OnComplete(inner.Callback()))
        .AppendCallback(inner.Callback())
        .OnComplete(own.Callback());
    // At 0.25 s the sequence has started but none of its callbacks is due, so the counts below
    // come from Complete alone.
    Frames(1);
    // The flag governs only the callbacks inside the timeline. The values jump to their end and
    // the sequence's own OnComplete runs either way.
    s.Complete(c.withSequenceCallbacks);
    EXPECT_EQ(node->Rect().AnchoredPosition(), (Vec2{50, 0}));
    EXPECT_EQ(inner.calls, c.nested);
    EXPECT_EQ(own.calls, 1);
    EXPECT_FALSE(s.IsActive());
  }
}

TEST_F(SequenceTest, BelongsToTheTargetOfItsFirstTween) {
  Counter seqKilled, innerKilled;
  Sequence s = Sequence::Create();
  s.AppendInterval(0.5f).Append(Tween::Scale(node, 2, 1).OnKill(innerKilled.Callback())).OnKill(seqKilled.Callback());
  // The interval has no target, so the owner comes from the scale tween although that is the
  // second item.
  EXPECT_EQ(s.Target(), node.get());
  Frames(1);
  Destroy(node.get());
  Frames(1);
  EXPECT_FALSE(s.IsActive());
  EXPECT_EQ(seqKilled.calls, 1);
  // After 0.25 s the scale tween, due at 0.5 s, had not begun; its OnKill must run all the same.
  EXPECT_EQ(innerKilled.calls, 1);

  NodePtr other = Node::Create("other");
  Sequence found = Sequence::Create();
  found.Append(Tween::Scale(other, 2, 1));
  // The sequence counts as one and its inner tween is not counted again. Passing true completes it
  // first, so the scale is 2 although no frame has run.
  EXPECT_EQ(Tween::KillTarget(other.get(), true), 1);
  EXPECT_EQ(other->Rect().LocalScale(), (Vec3{2, 2, 2}));
}

TEST_F(SequenceTest, InnerTweensAreDrivenOnlyByTheirSequence) {
  Tween inner = Logged("inner", 1);
  Sequence s = Sequence::Create();
  s.Append(inner);
  Frames(1);
  inner.Kill();  // refused with a log line
  inner.Pause();
  EXPECT_TRUE(inner.IsActive());
  Frames(3);
  // Completion in frame 4, after the full second, shows that neither the Kill nor the Pause had an
  // effect.
  EXPECT_EQ(events, (std::vector<std::string>{"inner.start@1", "inner.complete@4"}));
  EXPECT_FALSE(inner.IsActive());  // dies with its sequence

  // A started tween can't join, and a started sequence takes nothing more: both play on their own.
  Tween started = ValueTo(1, 0.5f);
  Sequence playing = Sequence::Create();
  playing.AppendInterval(1);
  // This frame starts both the loose tween and the sequence, which is what makes the appends below
  // too late.
  Frames(1);
  playing.Append(started);
  Sequence fresh = Sequence::Create();
  fresh.Append(started);
  Frames(1);
  // The tween reached its 0.5 s in two frames on its own, and the unchanged durations show that
  // both appends were refused.
  EXPECT_EQ(value, 1);
  EXPECT_FLOAT_EQ(playing.Duration(), 1);
  EXPECT_FLOAT_EQ(fresh.Duration(), 0);
}

struct CallbackKillCase {
  bool complete;
  std::vector<std::string> events;
};

TEST_F(SequenceTest, ACallbackThatKillsItsSequenceStopsItAtOnce) {
  const CallbackKillCase cases[] = {
      {false, {"A.start@1", "A.complete@2", "seq.kill@2"}},
      {true, {"A.start@1", "A.complete@2", "seq.complete@2", "seq.kill@2"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.complete);
    RestartLog();
    Sequence s = Sequence::Create();
    // Kept in a variable so that its state can still be checked after the sequence is gone.
    Tween b = Tween::AnchorMove(node, {7, 7}, 0.5f);
    node->Rect().SetAnchoredPosition({0, 0});
    // A ends at 0.5 s, so the callback runs in the same frame 2 and kills the sequence from inside
    // its own update. It holds s by reference, which works because all the frames are run while s
    // is in scope.
    s.Append(Logged("A", 0.5f))
        .AppendCallback([&s, kill = c.complete] { s.Kill(kill); })
        .Append(b)
        .OnComplete(LogCall("seq.complete"))
        .OnKill(LogCall("seq.kill"));
    // Four frames make 1 s, enough for b to have played from 0.5 to 1 if the kill had not stopped
    // it.
    Frames(4);
    EXPECT_EQ(events, c.events);
    // Completing jumps the rest to its end; a plain kill leaves it unplayed.
    EXPECT_EQ(node->Rect().AnchoredPosition(), (c.complete ? Vec2{7, 7} : Vec2{0, 0}));
    EXPECT_FALSE(b.IsActive());
  }
}

TEST_F(SequenceTest, NestedSequencesKeepTheirTiming) {
  Sequence inner = Sequence::Create();
  inner.Append(Logged("x", 0.25f)).AppendInterval(0.25f).AppendCallback(LogCall("inner.end"));
  Sequence outer = Sequence::Create();
  outer.Append(Logged("y", 0.25f)).Append(inner).Append(Logged("z", 0.25f));
  // y takes 0 to 0.25, the inner sequence 0.25 to 0.75 with its interval counted, and z 0.75 to 1.
  // The inner callback, at 0.5 of its own time, is therefore due at 0.75 of the outer one, in
  // frame 3.
  EXPECT_FLOAT_EQ(outer.Duration(), 1.0f);
  Frames(4);
  EXPECT_EQ(events, (std::vector<std::string>{"y.start@1", "y.complete@1", "x.start@2", "x.complete@2", "inner.end@3",
                                              "z.start@4", "z.complete@4"}));
}

}  // namespace
