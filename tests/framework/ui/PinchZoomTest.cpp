/*
 * Drives a PinchZoom component with injected pointers, wheel and buttons, then reads the result
 * from the panel's scale and anchored position. The fixture builds the board and panel, turns
 * smoothing off and calls Init; tests that need smoothing switch it back on. Input is injected
 * first and takes effect in the next f.Step(), so the helpers alternate the two. The expected
 * numbers rest on a scale range of 0.6 to 6 and a parent 1080 units wide.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "framework/ui/PinchZoom.h"
#include "tests/framework/ui/UiKitFixture.h"

namespace UiKitTest {
namespace {

using Engine::Input;
using Engine::Vec2;

// A 1000 x 1000 panel inside a full-screen board; one canvas unit is one pixel.
class PinchZoomTest : public ::testing::Test {
 protected:
  // The nodes are kept as raw pointers because their parents hold them once Create returns. With
  // both smoothing flags off, a gesture shows its full effect within the frames the helpers run,
  // so tests can compare exact values.
  PinchZoomTest() {
    board = Engine::Node::Create("board", f.uiRoot).get();
    board->Rect().SetStretch();
    panel = Engine::Node::Create("panel", board).get();
    panel->Rect().SetSizeDelta({1000, 1000});
    zoom = board->AddComponent<Loom::PinchZoom>();
    zoom->target = Engine::Ref<Engine::Node>(panel);
    zoom->containerTransform = Engine::Ref<Engine::Node>(board);
    zoom->isLerpZoom = false;
    zoom->isLerpDrag = false;
    zoom->Init(f.camera);
    zoom->OnZoom.AddListener([this] { ++zooms; });
    f.Step();
  }

  float Scale() const { return panel->Rect().LocalScale().x; }
  Vec2 Position() const { return panel->Rect().AnchoredPosition(); }
  void SetScale(float s) { panel->Rect().SetLocalScale({s, s, 1}); }
  // Two fingers about the screen centre, `from` then `to` pixels apart, then lifted.
  void Pinch(float from, float to, bool lift = true) {
    // The frame between pressing and moving lets the component see the first distance. The zoom
    // factor is the new distance over that one, so 200 then 220 pixels gives 1.1.
    Vec2 c = Fixture::Screen({0, 0});
    Input::InjectPointerDown(1, c - Vec2{from / 2, 0});
    Input::InjectPointerDown(2, c + Vec2{from / 2, 0});
    f.Step();
    Input::InjectPointerMove(1, c - Vec2{to / 2, 0});
    Input::InjectPointerMove(2, c + Vec2{to / 2, 0});
    // Remembered so that Release lifts the fingers exactly where they are; lifting them elsewhere
    // would change the distance once more.
    _spread = to;
    f.Step();
    if (!lift) return;
    Lift();
  }
  // Both fingers up where they are.
  void Release() {
    Vec2 c = Fixture::Screen({0, 0});
    Input::InjectPointerUp(1, c - Vec2{_spread / 2, 0});
    Input::InjectPointerUp(2, c + Vec2{_spread / 2, 0});
  }
  void Lift() {
    Release();
    f.Step(2);  // the frame of the release, then one without fingers
  }
  float _spread = 0;
  // One finger from `from` by `by` pixels in `steps` frames.
  void Drag(Vec2 from, Vec2 by, int steps = 4) {
    // The frame after the press fixes the starting point. With `by` of 100 and four steps the
    // finger moves to 25, 50, 75 and 100, and it is lifted at the last point so that the release
    // adds no movement.
    Input::InjectPointerDown(1, from);
    f.Step();
    for (int i = 1; i <= steps; ++i) {
      Input::InjectPointerMove(1, from + by * (static_cast<float>(i) / steps));
      f.Step();
    }
    Input::InjectPointerUp(1, from + by);
    f.Step(2);
  }
  void RunZoomTo(float scale) {
    // The task is dropped and fifteen frames are run instead, enough for the animation, which ends
    // within fourteen.
    zoom->ZoomTo(scale).Forget();
    f.Step(15);
  }

  Fixture f;
  Engine::Node* board = nullptr;
  Engine::Node* panel = nullptr;
  Loom::PinchZoom* zoom = nullptr;
  int zooms = 0;
};

TEST_F(PinchZoomTest, APinchStepIsADeadZoneOrAFactorLimitedToHalfAndDouble) {
  struct Case {
    float from, to, startScale, expected;
  };
  // The last row starts at 2 because halving a scale of 1 gives 0.5, and the minimum of 0.6 would
  // then hide the limit on the factor.
  const Case cases[] = {
      {200, 205, 1, 1},     // 5 pixels or less: no zoom
      {200, 220, 1, 1.1f},  // the change over the last distance
      {200, 800, 1, 2},     // 4.0 limited to 2.0
      {200, 50, 2, 1},      // 0.25 limited to 0.5
  };
  for (const auto& c : cases) {
    SetScale(c.startScale);
    Pinch(c.from, c.to);
    EXPECT_NEAR(Scale(), c.expected, 1e-4) << c.from << " -> " << c.to;
  }
}

TEST_F(PinchZoomTest, PastTheMaximumAPinchIsDampedAndSpringsBackWhenTheFingersLift) {
  SetScale(6);
  // The fingers stay down so the damped scale can be read: the factor 1.5 becomes 1.02 and 6 grows
  // to 6.12. On lifting, 6.12 x 0.97 is about 5.94, which is raised back to 6.
  Pinch(200, 300, false);  // factor 1.5
  EXPECT_NEAR(Scale(), 6 * 1.02f, 1e-4);
  Lift();
  EXPECT_FLOAT_EQ(Scale(), 6);  // one step of 0.97, floored at the maximum

  // Smoothed, the spring takes several frames and never goes below the maximum.
  zoom->isLerpZoom = true;
  Pinch(200, 300, false);
  float peak = Scale();
  EXPECT_GT(peak, 6.0f);
  // Release runs no frame, unlike Lift, so the loop sees the spring from its first frame. It
  // records the lowest scale to catch a dip below 6, and whether zooming was locked meanwhile. The
  // limit of 60 frames keeps a spring that never settles from hanging the test.
  Release();
  float lowest = peak;
  int frames = 0;
  bool lockedWhileReverting = false;
  for (; frames < 60 && Scale() > 6.001f; ++frames) {
    f.Step();
    lockedWhileReverting |= zoom->IsLockZoom();
    lowest = std::min(lowest, Scale());
  }
  EXPECT_GT(frames, 3);
  EXPECT_LE(Scale(), 6.001f);
  EXPECT_GE(lowest, 6.0f);
  EXPECT_TRUE(lockedWhileReverting);
  f.Step();
  EXPECT_FALSE(zoom->IsLockZoom());
}

TEST_F(PinchZoomTest, ZoomStepsStayAboveTheMinimumKeepThePointUnderThemAndHonourTheLock) {
  // The first argument is a factor: 1 x 0.1 would be 0.1 and is raised to the minimum.
  zoom->Zoom(0.1f, Fixture::Screen({0, 0}));
  EXPECT_FLOAT_EQ(Scale(), 0.6f);

  SetScale(1);
  panel->Rect().SetAnchoredPosition({0, 0});
  // The point is off centre on purpose. At the panel's middle it would stay put even if zooming
  // never shifted the panel.
  Vec2 point = Fixture::Screen({100, 20});
  Vec2 before = zoom->ScreenToAnchorPosition(point, panel);
  zoom->Zoom(2, point);
  EXPECT_FLOAT_EQ(Scale(), 2);
  Vec2 after = zoom->ScreenToAnchorPosition(point, panel);
  EXPECT_NEAR(after.x, before.x, 1e-3);
  EXPECT_NEAR(after.y, before.y, 1e-3);
  EXPECT_GE(zooms, 2);

  zoom->SetLockZoom(true);
  zoom->Zoom(2, point);
  EXPECT_FLOAT_EQ(Scale(), 2);
  // The third argument overrides the lock, so 2 doubles to 4 where the same call without it
  // changed nothing.
  zoom->Zoom(2, point, true);
  EXPECT_FLOAT_EQ(Scale(), 4);
}

TEST_F(PinchZoomTest, WhileThePanelIsSmallerThanItsParentTheLimitClampsInsteadOfFlipping) {
  SetScale(0.6f);  // 600 wide in 1080: it may move 240 either way
  // Parent minus panel is 480 here but negative once the panel is the larger one, so a limit taken
  // from the signed difference would swap its two ends. Values inside and outside 240, on both
  // sides, would expose that.
  for (auto [x, expected] : {std::pair{100.0f, 100.0f}, {500.0f, 240.0f}, {-500.0f, -240.0f}, {-100.0f, -100.0f}}) {
    panel->Rect().SetAnchoredPosition({x, 0});
    zoom->FixPosition();
    EXPECT_FLOAT_EQ(Position().x, expected) << x;
    zoom->FixPosition();  // applying it again changes nothing
    EXPECT_FLOAT_EQ(Position().x, expected) << x;
  }
  // Larger than the parent it must cover it.
  SetScale(2);
  panel->Rect().SetAnchoredPosition({900, 0});
  zoom->FixPosition();
  // At scale 2 the panel is 2000 wide, so it can move (2000 - 1080) / 2 = 460 before an edge of
  // the parent shows.
  EXPECT_FLOAT_EQ(Position().x, 460);
}

TEST_F(PinchZoomTest, SmoothedDragAtRestScaleKeepsThePanelVerticallyCentred) {
  zoom->isLerpDrag = true;
  // At scale 1 the panel has (1080 - 1000) / 2 = 40 units of room sideways, so a drag of 30 is not
  // clamped. The extra frames let the smoothing settle.
  Drag(Fixture::Screen({0, 0}), {30, 200});
  f.Step(30);
  EXPECT_FLOAT_EQ(Position().y, 0);
  EXPECT_NEAR(Position().x, 30, 5);
}

TEST_F(PinchZoomTest, ALockedAxisIsNotDraggedInEitherMode) {
  // At scale 3 the sideways limit is 960, so an x of 0 must come from the lock and not from
  // clamping. Scale 1 would not do for y, which a smoothed drag holds at the centre there.
  SetScale(3);
  zoom->SetLockDragXY(true, false);
  for (bool smoothed : {false, true}) {
    zoom->isLerpDrag = smoothed;
    panel->Rect().SetAnchoredPosition({0, 0});
    Drag(Fixture::Screen({0, 0}), {150, 100});
    f.Step(30);
    EXPECT_FLOAT_EQ(Position().x, 0) << smoothed;
    EXPECT_NEAR(Position().y, 100, 6) << smoothed;
  }
}

TEST_F(PinchZoomTest, TheRoomPanelDragsOnlyAfterAZoomAboveOnePointTwoUntilTheRoomCloses) {
  panel->SetName("room_root");
  // Starts from the centre on each call, so the returned x is the movement of that drag alone. A
  // panel allowed to move would show it at every scale used: the room is 40 units at 1, 10 at 1.1
  // and 210 at 1.5.
  auto dragged = [&] {
    panel->Rect().SetAnchoredPosition({0, 0});
    Drag(Fixture::Screen({0, 0}), {100, 0});
    return Position().x;
  };
  EXPECT_FLOAT_EQ(dragged(), 0);
  RunZoomTo(1.1f);
  EXPECT_FLOAT_EQ(dragged(), 0);
  RunZoomTo(1.5f);
  EXPECT_NEAR(dragged(), 100, 1e-3);
  // The scale is still 1.5 afterwards, so the refused drag comes from the event and not from the
  // size of the panel.
  Loom::App::Event()->DispatchEvent("OUYROOM");
  EXPECT_EQ(zoom->DragTag(), -1);
  EXPECT_FLOAT_EQ(dragged(), 0);
}

TEST_F(PinchZoomTest, TheWheelZoomsOnlyWithTheRightButtonHeldInsideTheContainer) {
  zoom->isMouse = true;
  // Anchoring both corners to the centre makes the size delta the board's real size. The container
  // then reaches 300 units each way, which puts the pointer at 400 outside it.
  board->Rect().SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  board->Rect().SetSizeDelta({600, 600});
  Input::InjectPointerMove(0, Fixture::Screen({0, 0}));
  Input::InjectWheel(1);
  f.Step();
  EXPECT_FLOAT_EQ(Scale(), 1);  // right button up

  Input::InjectMouseButton(1, true);
  Input::InjectPointerMove(0, Fixture::Screen({400, 0}));
  Input::InjectWheel(1);
  f.Step();
  EXPECT_FLOAT_EQ(Scale(), 1);
  EXPECT_EQ(f.log.Count('I', "board: Zoom out out of rect"), 1);
  Input::InjectWheel(-1);
  f.Step();
  EXPECT_EQ(f.log.Count('I', "board: Zoom int out of rect"), 1);

  Input::InjectPointerMove(0, Fixture::Screen({0, 0}));
  Input::InjectWheel(1);
  f.Step();
  EXPECT_NEAR(Scale(), 1.1f, 1e-5);
  int ends = 0;
  zoom->OnZoomEnd.AddListener([&] { ++ends; });
  Input::InjectMouseButton(1, false);
  f.Step();
  EXPECT_EQ(ends, 1);
}

TEST_F(PinchZoomTest, ZoomToAnimatesToTheClampedScaleAndTheCentre) {
  panel->Rect().SetAnchoredPosition({-200, 100});
  zooms = 0;
  auto task = zoom->ZoomTo(10);
  f.Step(6);
  EXPECT_FALSE(task.IsCompleted());
  f.Step(8);
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_FALSE(task.IsFaulted());
  EXPECT_FLOAT_EQ(Scale(), 6);
  EXPECT_FLOAT_EQ(Position().x, 0);
  EXPECT_EQ(zooms, 1);

  // Reset goes to the minimum scale of 0.6, not back to the starting scale of 1.
  auto reset = zoom->Reset();
  f.Step(15);
  EXPECT_TRUE(reset.IsCompleted());
  EXPECT_FLOAT_EQ(Scale(), 0.6f);
}

TEST_F(PinchZoomTest, DestroyingItDuringZoomToStopsTheMotionAndCancelsTheWait) {
  panel->Rect().SetAnchoredPosition({-200, 100});
  zooms = 0;
  auto task = zoom->ZoomTo(2);
  f.Step(5);
  // From here the checks go through the panel, whose node outlives the component; `zoom` must not
  // be used again. A final x other than 0 shows that the motion stopped on its way and did not
  // jump to the centre.
  board->RemoveComponent(zoom);
  Vec2 stopped = Position();
  f.Step(20);
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_TRUE(task.IsCanceled());
  EXPECT_EQ(zooms, 0);
  EXPECT_TRUE(Position() == stopped);
  EXPECT_NE(stopped.x, 0);
}

TEST_F(PinchZoomTest, ItsRoomSubscriptionIsMadeOnceAndRemovedWithIt) {
  // The fixture has already called Init once, so this second call would raise the count to 2 if it
  // subscribed again.
  zoom->Init(f.camera);
  EXPECT_EQ(Loom::App::Event()->CallbackCount("OUYROOM"), 1u);
  Engine::Destroy(board);
  f.Step();
  EXPECT_EQ(Loom::App::Event()->CallbackCount("OUYROOM"), 0u);
  Loom::App::Event()->DispatchEvent("OUYROOM");  // nothing left to call
}

}  // namespace
}  // namespace UiKitTest
