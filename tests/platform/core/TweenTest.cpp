/*
 * Drives tweens through the runtime's frames and compares the values they write, the callbacks
 * they call and the state their handles report. A test usually makes a tween, steps some
 * quarter-second frames and checks the value partway as well as at the end. Linear easing is set
 * where a midpoint is worked out by plain proportion, because a tween without an ease follows
 * OutQuad. Later tests cover node and path tweens, killing by target, throwing callbacks, and
 * controls called from inside a callback.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Tween.h"
#include "tests/platform/core/TweenFixture.h"

using namespace Engine;
using TweenTests::Counter;

namespace {

class TweenTest : public TweenTests::TweenFixture {};

// An alpha as the UI components carry it.
class AlphaBox : public Component, public IAlphaTarget {
 public:
  float GetAlpha() const override { return alpha; }
  void SetAlpha(float a) override { alpha = a; }
  float alpha = 1;
};

struct EaseCase {
  // When false, SetEase is not called and the `ease` field serves only the trace message.
  bool setEase;
  Ease ease;
  float atHalf;  // value of a 0 -> 100 tween halfway through
};

TEST_F(TweenTest, FollowsItsEaseFrameByFrameAndEndsExactlyOnTime) {
  // At t = 0.5 OutQuad gives 1 - 0.5 * 0.5 = 0.75 and InCubic 0.5 cubed = 0.125. OutBack
  // overshoots, so its value lies above the end value of 100.
  const EaseCase cases[] = {
      {false, Ease::Linear, 75},  // no ease set: OutQuad
      {true, Ease::Linear, 50},
      {true, Ease::InCubic, 12.5f},
      {true, Ease::OutBack, 108.76975f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.ease)));
    value = 0;
    Tween t = ValueTo(100, 1);
    if (c.setEase) t.SetEase(c.ease);
    Frames(2);
    EXPECT_NEAR(value, c.atHalf, 1e-3f);
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.5f);
    // At 0.75 s the tween must still be active; the fourth frame ends it exactly at one second.
    Frames(1);
    EXPECT_TRUE(t.IsActive());
    Frames(1);
    EXPECT_EQ(value, 100);
    EXPECT_FALSE(t.IsActive());
    EXPECT_TRUE(t.IsComplete());
  }
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenTheTweenStarts) {
  Counter started;
  Tween t = ValueTo(10, 1).SetDelay(0.5f).SetEase(Ease::Linear).OnStart(started.Callback());
  value = 4;  // changed after the tween was made, before it starts
  // Two frames use up exactly the 0.5 s of delay, and Elapsed does not count them.
  Frames(2);  // still inside the delay
  EXPECT_EQ(value, 4);
  EXPECT_EQ(started.calls, 0);
  EXPECT_EQ(t.Elapsed(), 0);
  Frames(2);
  EXPECT_EQ(started.calls, 1);
  // Had the start been read when the tween was made, this would be 5, halfway from 0 to 10.
  EXPECT_FLOAT_EQ(value, 7);  // halfway from 4 to 10
  Frames(2);
  EXPECT_EQ(value, 10);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(started.calls, 1);
}

struct LoopCase {
  LoopType type;
  int loops;
  // The value after five frames, a quarter into the second loop. Restart begins again at 0 and
  // shows 2.5, Yoyo runs back from 10 to 7.5, and Incremental goes on from 10 to 12.5.
  float atOneAndAQuarter;
  // Yoyo ends at 0 after an even number of loops and at 10 after an odd one; Incremental adds 10
  // in each loop, so three give 30.
  float final;
};

TEST_F(TweenTest, LoopsRestartYoyoAndIncrementThenEnd) {
  const LoopCase cases[] = {
      {LoopType::Restart, 3, 2.5f, 10},
      {LoopType::Yoyo, 2, 7.5f, 0},
      {LoopType::Yoyo, 3, 7.5f, 10},
      {LoopType::Incremental, 3, 12.5f, 30},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.type)) + " x" + std::to_string(c.loops));
    value = 0;
    Counter completed;
    Tween t = ValueTo(10, 1).SetEase(Ease::Linear).SetLoops(c.loops, c.type).OnComplete(completed.Callback());
    // The duration covers all loops: three loops of one second report 3.
    EXPECT_FLOAT_EQ(t.Duration(), static_cast<float>(c.loops));
    Frames(4);
    EXPECT_EQ(value, 10);  // the end of the first loop shows before the second begins
    EXPECT_EQ(t.CompletedLoops(), 1);
    Frames(1);
    EXPECT_FLOAT_EQ(value, c.atOneAndAQuarter);
    // Five frames have run, so this stops one frame before the end: with three loops 5 + 6 = 11 of
    // 12 frames, with two 5 + 2 = 7 of 8.
    Frames(4 * c.loops - 6);
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(completed.calls, 0);
    Frames(1);
    EXPECT_FLOAT_EQ(value, c.final);
    EXPECT_EQ(t.CompletedLoops(), c.loops);
    EXPECT_EQ(completed.calls, 1);
    EXPECT_FALSE(t.IsActive());
  }
}

TEST_F(TweenTest, EndlessLoopsRunUntilKilledAndCompleteAtAForwardEnd) {
  Counter completed;
  Tween t = ValueTo(10, 1).SetEase(Ease::Linear).SetLoops(-1, LoopType::Yoyo).OnComplete(completed.Callback());
  EXPECT_TRUE(std::isinf(t.Duration()));
  Frames(102);  // 25.5 s: halfway back on an odd loop
  EXPECT_TRUE(t.IsActive());
  EXPECT_EQ(t.CompletedLoops(), 25);
  EXPECT_FLOAT_EQ(value, 5);
  // The tween is on its way back to 0 here, yet completing it puts the value at 10, the end of a
  // forward loop.
  t.Kill(true);
  EXPECT_EQ(value, 10);
  EXPECT_EQ(completed.calls, 1);
  EXPECT_FALSE(t.IsActive());
}

struct KillCase {
  bool complete;
  float value;
  int completions;
};

TEST_F(TweenTest, KillCompletesFirstOnlyWhenAsked) {
  // Killed at half time, the tween either jumps to 100 and reports completion or stays at 50 and
  // reports none; OnKill is called in both cases.
  for (const auto& c : {KillCase{true, 100, 1}, KillCase{false, 50, 0}}) {
    SCOPED_TRACE(c.complete);
    value = 0;
    Counter completed, killed;
    Tween t = ValueTo(100, 1).SetEase(Ease::Linear).OnComplete(completed.Callback()).OnKill(killed.Callback());
    Frames(2);
    t.Kill(c.complete);
    t.Kill(c.complete);  // a second kill does nothing
    // These frames would carry a living tween to 100, so a value still at 50 shows that the killed
    // one writes no more.
    Frames(4);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(completed.calls, c.completions);
    EXPECT_EQ(killed.calls, 1);
    EXPECT_FALSE(t.IsActive());
  }
}

// With auto-kill off, completing stops the tween but keeps it active, so Restart can still reach
// it. Only the explicit Kill at the end calls OnKill.
TEST_F(TweenTest, KeptAliveTweenCanBeCompletedAndRestarted) {
  Counter completed, killed;
  Tween t = ValueTo(10, 1)
                .SetEase(Ease::Linear)
                .SetAutoKill(false)
                .OnComplete(completed.Callback())
                .OnKill(killed.Callback());
  Frames(1);
  t.Complete();
  EXPECT_EQ(value, 10);
  EXPECT_TRUE(t.IsActive());
  EXPECT_TRUE(t.IsComplete());
  EXPECT_FALSE(t.IsPlaying());
  t.Restart();
  EXPECT_EQ(value, 0);  // back at the start value read when it first started
  Frames(2);
  EXPECT_FLOAT_EQ(value, 5);
  Frames(2);
  // One completion came from Complete and one from playing the restarted tween to its end.
  EXPECT_EQ(completed.calls, 2);
  EXPECT_TRUE(t.IsActive());
  EXPECT_EQ(killed.calls, 0);
  t.Kill();
  EXPECT_EQ(killed.calls, 1);
}

TEST_F(TweenTest, PauseHoldsAndPlayResumes) {
  Tween t = ValueTo(10, 1).SetEase(Ease::Linear);
  Frames(1);
  t.Pause();
  // Paused frames add no time: the value stays at 2.5, and the one frame after Play brings it to 5
  // instead of jumping ahead.
  Frames(3);
  EXPECT_FLOAT_EQ(value, 2.5f);
  EXPECT_FALSE(t.IsPlaying());
  t.Play();
  Frames(1);
  EXPECT_FLOAT_EQ(value, 5);
  EXPECT_TRUE(t.IsPlaying());
}

TEST_F(TweenTest, DiesWithItsNodeAndItsHandleStaysSafe) {
  node->Rect().SetLocalScale({1, 1, 1});
  Counter completed, killed;
  Tween t = Tween::Scale(node, 2, 1).OnComplete(completed.Callback()).OnKill(killed.Callback());
  // Both handles name the same tween, so the copy must see its end as well.
  Tween copy = t;
  Frames(1);
  Destroy(node.get());
  Frames(1);  // destroyed at the end of this frame
  EXPECT_FALSE(copy.IsActive());
  EXPECT_EQ(killed.calls, 1);
  EXPECT_EQ(completed.calls, 0);
  EXPECT_EQ(rt.Tweens().ActiveCount(), 0u);

  // Everything on a dead handle does nothing.
  t.Kill(true);
  t.Complete(true);
  t.Restart().Pause().Play().SetEase(Ease::InBack).SetLoops(3).ChangeEndValue(Vec3{5, 5, 5});
  t.OnComplete(completed.Callback()).OnKill(killed.Callback());
  Frames(4);
  EXPECT_EQ(killed.calls, 1);
  EXPECT_EQ(completed.calls, 0);
  // OnKill on a dead handle stores nothing, so there is no callback to get back.
  EXPECT_FALSE(t.GetOnKill());

  // A tween made for a destroyed node is an empty handle, as is a default one.
  Tween late = Tween::Move(node, {1, 2, 3}, 1);
  EXPECT_FALSE(late.IsActive());
  Tween empty;
  empty.Kill(true);
  EXPECT_FALSE(empty.IsActive());
  EXPECT_EQ(empty.Target(), nullptr);
}

TEST_F(TweenTest, TimeScaleSlowsScaledTweensOnly) {
  float scaled = 0, unscaled = 0;
  Tween::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1, 1).SetEase(Ease::Linear);
  Tween::To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1, 1).SetEase(Ease::Linear).SetUpdate(true);
  // Two frames are 0.5 s of real time but 0.25 s of scaled time. SetUpdate(true) makes the second
  // tween follow the unscaled clock.
  rt.SetTimeScale(0.5f);
  Frames(2);
  EXPECT_FLOAT_EQ(scaled, 0.25f);
  EXPECT_FLOAT_EQ(unscaled, 0.5f);
  // At scale 0 the scaled tween stands still, while the other one plays its remaining 0.5 s.
  rt.SetTimeScale(0);
  Frames(2);
  EXPECT_FLOAT_EQ(scaled, 0.25f);
  EXPECT_FLOAT_EQ(unscaled, 1);
}

TEST_F(TweenTest, ChangeEndValueKeepsTheStartAndTheTimeElapsed) {
  Tween t = ValueTo(10, 1).SetEase(Ease::Linear);
  Frames(2);
  EXPECT_FLOAT_EQ(value, 5);
  // The new end shows at once, without a frame in between.
  t.ChangeEndValue(20.0f);
  EXPECT_FLOAT_EQ(value, 10);    // halfway from the same start to the new end
  t.ChangeEndValue(Vec2{1, 1});  // not this tween's type: ignored
  Frames(2);
  EXPECT_EQ(value, 20);
}

// EndValue returns a variant that tells which type a tween animates. The caller must check the
// type before reading it, as is done here before negating x to mirror the scale. A sequence has no
// value of its own and gives std::monostate.
TEST_F(TweenTest, EndValueTellsTheValueTypeForMirroring) {
  Tween t = Tween::Scale(node, Vec3{1.1f, 1.1f, 1.1f}, 0.2f);
  TweenValue end = t.EndValue();
  ASSERT_TRUE(std::holds_alternative<Vec3>(end));
  Vec3 v = std::get<Vec3>(end);
  t.ChangeEndValue(Vec3{-v.x, v.y, v.z});
  EXPECT_TRUE(std::holds_alternative<float>(ValueTo(1, 1).EndValue()));
  EXPECT_TRUE(std::holds_alternative<std::monostate>(Sequence::Create().EndValue()));
  // One frame of 0.25 s outlasts the 0.2 s tween, so the scale lands on its end value.
  Frames(1);
  EXPECT_EQ(node->Rect().LocalScale(), (Vec3{-1.1f, 1.1f, 1.1f}));
}

TEST_F(TweenTest, FromSetsTheStartAtOnceAndRelativeAddsToIt) {
  // From writes 50 before a frame has run; halfway from there to 100 is 75.
  Tween t = ValueTo(100, 1).SetEase(Ease::Linear).From(50.0f);
  EXPECT_EQ(value, 50);
  Frames(2);
  EXPECT_FLOAT_EQ(value, 75);

  node->Rect().SetAnchoredPosition({5, 5});
  // The end is taken as an offset from the start: {5, 5} plus {10, 0} is {15, 5}.
  Tween::AnchorMove(node, {10, 0}, 1).SetRelative();
  Frames(4);
  EXPECT_EQ(node->Rect().AnchoredPosition(), (Vec2{15, 5}));
}

TEST_F(TweenTest, MovesOfOneAxisLeaveTheOthers) {
  node->Rect().SetLocalPosition({1, 2, 3});
  // Both tweens run on the same node in the same frames. Each must write its own axis alone, or
  // the later one would undo the other's move.
  Tween::MoveY(node, 20, 0.5f);
  Tween::LocalMoveX(node, -4, 0.5f);
  Frames(2);
  EXPECT_EQ(node->Rect().LocalPosition(), (Vec3{-4, 20, 3}));
}

TEST_F(TweenTest, LinearPathGoesThroughItsPointsAtAnEvenSpeed) {
  node->Rect().SetPosition({0, 0, 0});
  // The node's position is the start of the path, so the two legs are 20 long together. At 10 per
  // second each frame moves 2.5: frame 2 is at 5, frame 4 at the corner and frame 6 halfway up the
  // second leg.
  Tween::Path(node, {{10, 0, 0}, {10, 10, 0}}, 2).SetEase(Ease::Linear);
  std::vector<Vec3> seen;
  for (int i = 0; i < 8; ++i) {
    Frames(1);
    seen.push_back(node->Rect().Position());
  }
  auto near = [](Vec3 a, Vec3 b) { return Vec3::Distance(a, b) < 1e-4f; };
  EXPECT_TRUE(near(seen[1], {5, 0, 0}));
  EXPECT_TRUE(near(seen[3], {10, 0, 0}));
  EXPECT_TRUE(near(seen[5], {10, 5, 0}));
  EXPECT_EQ(seen[7], (Vec3{10, 10, 0}));
}

// Samples the curve in small steps and keeps two extremes: how near it came to the middle point,
// and how far it strayed from the straight legs. The first must be small and the second large
// enough to rule out a linear path.
TEST_F(TweenTest, CatmullRomPathCurvesThroughEveryPoint) {
  node->Rect().SetPosition({0, 0, 0});
  const Vec3 middle{10, 0, 0}, end{10, 10, 0};
  Tween::Path(node, {middle, end}, 1, PathType::CatmullRom, 10).SetEase(Ease::Linear);
  float closestToMiddle = 1e9f, farthestOffTheLines = 0;
  for (int i = 0; i < 100; ++i) {
    Frames(1, 0.01f);
    Vec3 p = node->Rect().Position();
    closestToMiddle = std::min(closestToMiddle, Vec3::Distance(p, middle));
    // Distance from the two straight legs (y = 0 for x < 10, x = 10 above).
    float off = std::min(std::fabs(p.y) + std::max(0.0f, p.x - 10), std::fabs(p.x - 10) + std::max(0.0f, -p.y));
    farthestOffTheLines = std::max(farthestOffTheLines, off);
  }
  // No frame need fall exactly on the middle point, so nearness is tested rather than equality.
  EXPECT_LT(closestToMiddle, 0.2f);
  EXPECT_GT(farthestOffTheLines, 0.5f);  // it rounds the corner
  EXPECT_EQ(node->Rect().Position(), end);
}

TEST_F(TweenTest, RotatesAFullTurnBeyond360) {
  Tween::LocalRotate(node, {0, 0, 360}, 1).SetEase(Ease::Linear);
  std::vector<float> z;
  for (int i = 0; i < 4; ++i) {
    Frames(1);
    z.push_back(node->Rect().LocalEulerAngles().z);
  }
  // A quarter turn is made in each frame, and the last angle reads 360: it is neither wrapped to 0
  // nor replaced by a shorter way round.
  EXPECT_EQ(z, (std::vector<float>{90, 180, 270, 360}));
}

TEST_F(TweenTest, ShakeStaysWithinItsStrengthEndsWhereItStartedAndRepeatsWithTheSeed) {
  // Plays one whole shake, 50 frames of 0.02 s, and returns the positions. Seed and position are
  // set again on each call so that two runs can be compared.
  auto shake = [this](std::uint32_t seed) {
    rt.Tweens().SetRandomSeed(seed);
    node->Rect().SetLocalPosition({5, 5, 0});
    Tween::ShakePosition(node, 1, 10, 10, 90);
    std::vector<Vec3> path;
    for (int i = 0; i < 50; ++i) {
      Frames(1, 0.02f);
      path.push_back(node->Rect().LocalPosition());
    }
    return path;
  };
  std::vector<Vec3> first = shake(7);
  float farthest = 0;
  for (Vec3 p : first) {
    farthest = std::max(farthest, Vec3::Distance(p, {5, 5, 0}));
    EXPECT_EQ(p.z, 0);  // a float strength shakes x and y
  }
  // The lower bound shows that the node really moves; the upper one is the strength of 10 plus
  // room for rounding.
  EXPECT_GT(farthest, 3);
  EXPECT_LE(farthest, 10.001f);
  EXPECT_EQ(first.back(), (Vec3{5, 5, 0}));
  // Equal seeds must give equal positions in every frame, not just the same end.
  EXPECT_EQ(shake(7), first);
  EXPECT_NE(shake(8), first);
}

TEST_F(TweenTest, FadeDrivesAnAlphaAndBelongsToItsComponent) {
  auto* box = node->AddComponent<AlphaBox>();
  Tween fade = Tween::Fade(box, 0, 1).SetEase(Ease::Linear);
  Tween scale = Tween::Scale(node, 2, 1);
  Frames(2);
  EXPECT_FLOAT_EQ(box->alpha, 0.5f);
  // The fade's target is the component, not the node that carries it, so killing by node passes it
  // over.
  EXPECT_EQ(Tween::KillTarget(node.get()), 1);  // the scale only
  EXPECT_TRUE(fade.IsActive());
  EXPECT_FALSE(scale.IsActive());
  // Completing on the way out takes alpha from 0.5 straight to the fade's end, 0.
  EXPECT_EQ(Tween::KillTarget(box, true), 1);
  EXPECT_EQ(box->alpha, 0);
}

TEST_F(TweenTest, KillTargetReachesOnlyThatNodesTweensEvenBeforeTheyStart) {
  NodePtr other = Node::Create("other");
  Counter started, completed;
  Tween::AnchorMove(node, {100, 0}, 1).OnStart(started.Callback()).OnComplete(completed.Callback());
  Tween::Scale(node, 3, 1).OnComplete(completed.Callback());
  Tween kept = Tween::Scale(other, 3, 1);
  // No frame has run yet. Completing a tween that has not started must start it first, which is
  // why OnStart is still called once.
  EXPECT_EQ(Tween::KillTarget(node.get(), true), 2);
  EXPECT_EQ(node->Rect().AnchoredPosition(), (Vec2{100, 0}));
  EXPECT_EQ(node->Rect().LocalScale(), (Vec3{3, 3, 3}));
  EXPECT_EQ(started.calls, 1);
  // Both tweens of the node share this counter, so two means one completion each.
  EXPECT_EQ(completed.calls, 2);
  EXPECT_TRUE(kept.IsActive());
  EXPECT_EQ(Tween::KillTarget(node.get()), 0);
}

// A throw from OnUpdate is logged and its tween plays on to completion, but a throw from a setter
// ends that tween. The healthy tween made after the broken one shows that the rest of the frame
// still runs.
TEST_F(TweenTest, ThrowingCallbacksAreLoggedAndTheTweenGoesOn) {
  Counter completed;
  ValueTo(1, 0.5f).OnUpdate([] { throw std::runtime_error("update boom"); }).OnComplete(completed.Callback());
  float other = 0;
  Tween broken = Tween::To([] { return 0.0f; }, [](float) { throw std::runtime_error("setter boom"); }, 1, 1);
  Tween healthy = Tween::To([&] { return other; }, [&](float v) { other = v; }, 1, 0.5f);
  testing::internal::CaptureStderr();
  Frames(2);
  std::string log = testing::internal::GetCapturedStderr();
  EXPECT_EQ(value, 1);
  EXPECT_EQ(completed.calls, 1);
  EXPECT_EQ(other, 1);
  // It lasts a full second and only half has passed, so it can be inactive only because it was
  // killed.
  EXPECT_FALSE(broken.IsActive());  // a failing setter kills only its own tween
  EXPECT_NE(log.find("OnUpdate callback threw: update boom"), std::string::npos);
  EXPECT_NE(log.find("a tween failed and was killed: setter boom"), std::string::npos);
}

TEST_F(TweenTest, TweensMadeInATweenCallbackStartNextFrame) {
  float later = 0;
  // Declared outside the callback so that the handle can still be checked after the callback has
  // returned.
  Tween second;
  ValueTo(1, 0.25f).OnComplete(
      [&] { second = Tween::To([&] { return later; }, [&](float v) { later = v; }, 1, 1).SetEase(Ease::Linear); });
  Frames(1);
  ASSERT_TRUE(second.IsActive());
  // The new tween is active but gets no time from the frame in which it was made.
  EXPECT_EQ(later, 0);
  Frames(1);
  EXPECT_FLOAT_EQ(later, 0.25f);
}

TEST_F(TweenTest, ControlsFromItsOwnCallbacksRunOnceTheStepIsDone) {
  // Complete from OnUpdate: one completion, then the tween dies.
  Counter completed;
  // Declared before it is assigned, because the callback needs the handle of the very tween it is
  // attached to.
  Tween t;
  t = ValueTo(10, 1).OnUpdate([&] { t.Complete(); }).OnComplete(completed.Callback());
  // The frame plays only a quarter of the tween; the rest is skipped by the Complete call from
  // OnUpdate.
  Frames(1);
  EXPECT_EQ(value, 10);
  EXPECT_EQ(completed.calls, 1);
  EXPECT_FALSE(t.IsActive());

  // Restart from OnComplete: plays again and again.
  value = 0;
  Counter rounds;
  Tween again;
  again = ValueTo(1, 0.5f).OnComplete([&] {
    // Rounds one and two restart the tween and the third lets it end: three rounds of 0.5 s fill
    // the six frames below. The restart must win over the automatic kill at completion.
    if (++rounds.calls < 3) again.Restart();
  });
  Frames(6);
  EXPECT_EQ(rounds.calls, 3);
  EXPECT_FALSE(again.IsActive());
}

TEST_F(TweenTest, ClearKillsEverythingAtShutdown) {
  Counter killed;
  ValueTo(1, 5).OnKill(killed.Callback());
  // No handle is kept to the sequence or the tween inside it. Clear must reach both the free tween
  // and the nested one, which makes two OnKill calls.
  Sequence::Create().Append(Tween::Scale(node, 2, 1).OnKill(killed.Callback()));
  rt.Tweens().Clear();
  EXPECT_EQ(killed.calls, 2);
  EXPECT_EQ(rt.Tweens().ActiveCount(), 0u);
}

}  // namespace
