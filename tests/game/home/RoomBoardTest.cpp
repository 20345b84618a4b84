// The room board on the room screen, drawn offscreen on the build's own packages: the pop box's
// clips, zooming through the pinch zoom (two fingers, the wheel, the zoom button) with the zoom
// icon, the snap of a dragged piece on a zoomed board, the placement effect, the open condition
// and the one-time unlock effect, and the room's sounds all found.
#include <string>

#include <gtest/gtest.h>

#include "framework/ui/PinchZoom.h"
#include "framework/core/EventKit.h"
#include "game/play/ConfirmPopup.h"
#include "platform/core/Tween.h"
#include "platform/ui/Effects.h"
#include "platform/ui/Text.h"
#include "tests/support/SameFrame.h"
#include "tests/game/home/RoomScreenFixture.h"

namespace {

using namespace RoomScreenTests;
using Engine::Vec2;

constexpr const char* kMissingSound = "加载音效失败";

class RoomBoardTest : public RoomScreenFixture {
 protected:
  // Starts the room feature and opens the first room's screen.
  RoomView* OpenFirstRoom() {
    Start(Cdn() / "Room");
    if (!PumpUntil([] { return Mgr().IsInitialized(); })) return nullptr;
    return OpenRoom();
  }
  static Engine::Node* Find(RoomView* view, const char* path) { return Loom::UIBase::FindChild(view->GetNode(), path); }
  static float BoardScale(RoomView* view) {
    return Find(view, "root/m_item_obj_room/room_root")->Rect().LocalScale().x;
  }
  static bool Shown(RoomView* view, const char* path) { return Find(view, path)->ActiveInHierarchy(); }
  static bool ZoomedInIcon(RoomView* view) {
    return Shown(view, "root/obj_bottom/btn_zoom/img_zoomout") && !Shown(view, "root/obj_bottom/btn_zoom/img_zoomin");
  }
  static bool ZoomedOutIcon(RoomView* view) {
    return !Shown(view, "root/obj_bottom/btn_zoom/img_zoomout") && Shown(view, "root/obj_bottom/btn_zoom/img_zoomin");
  }
  // Pops one piece for its price and lets it land; the loose piece.
  RoomPatch* PopOne(RoomView* view) {
    auto pop = view->PopPatch(false, false);
    runtime.Step(60);
    auto room = Mgr().GetRoomModel()->GetRoomConfigData();
    return room->GetWaitPatches()->empty() ? nullptr : view->GetBoard()->GetWaitPatch(room->GetWaitPatches()->back());
  }
  // Stops the piece's bobbing and lays it at a spot of its container.
  void LayStill(RoomPatch* piece, Vec2 spot) {
    Engine::Tween::KillTarget(piece->GetNode());
    piece->GetNode()->Rect().SetAnchoredPosition(spot);
    runtime.Step(5);
  }
  // The placement effects on the board.
  static std::vector<Engine::Node*> Effects(RoomView* view) {
    std::vector<Engine::Node*> effects;
    for (const auto& child : Find(view, "root/m_item_obj_room/room_root/room_body")->Children())
      if (child->Name() == "vfx_box_succeess(Clone)" && !child->IsDestroyed()) effects.push_back(child.get());
    return effects;
  }
};

TEST_F(RoomBoardTest, TheBoxPlaysItsFirstClipOnTheRoomsFirstPopAndItsSecondAfter) {
  RoomView* view = OpenFirstRoom();
  ASSERT_NE(view, nullptr);
  auto* box = Find(view, "root/btn_pop/inner/obj_guanka_box_21")->GetComponent<Engine::ClipAnimation>();
  ASSERT_NE(box, nullptr);
  Engine::Vec3 popBox = Find(view, "root/btn_pop")->Rect().Position();

  auto first = view->PopPatch(false, false);
  EXPECT_TRUE(box->IsPlaying("VFX_guanka_box_21_01"));
  EXPECT_FALSE(Shown(view, "root/btn_pop/inner/img_pop_box_2"));
  // The piece comes out of the box: 0.7 world units above the button.
  auto room = Mgr().GetRoomModel()->GetRoomConfigData();
  ASSERT_EQ(room->GetWaitPatches()->size(), 1u);
  Engine::Vec3 from = view->GetBoard()->GetWaitPatch(room->GetWaitPatches()->front())->GetNode()->Rect().Position();
  EXPECT_NEAR(from.x, popBox.x, 1e-3);
  EXPECT_NEAR(from.y, popBox.y + 0.7f, 1e-3);
  runtime.Step(60);
  EXPECT_FALSE(box->IsPlaying());

  auto second = view->PopPatch(false, false);
  EXPECT_TRUE(box->IsPlaying("VFX_guanka_box_21_02"));
  runtime.Step(60);
  EXPECT_EQ(room->GetWaitPatches()->size(), 2u);
  EXPECT_EQ(logs.Count('E', kMissingSound), 0);
}

TEST_F(RoomBoardTest, ZoomingThroughThePinchScalesTheBoardAndSwapsTheZoomIconAt1_2) {
  RoomView* view = OpenFirstRoom();
  ASSERT_NE(view, nullptr);
  EXPECT_FLOAT_EQ(BoardScale(view), 1);
  Engine::Node* board = Find(view, "root/m_item_obj_room");
  Vec2 centre = ScreenOf(board);

  // Two fingers spread apart on the board.
  Engine::Input::InjectPointerDown(1, centre - Vec2{100, 0});
  Engine::Input::InjectPointerDown(2, centre + Vec2{100, 0});
  runtime.Step();
  for (int i = 1; i <= 10; ++i) {
    Engine::Input::InjectPointerMove(1, centre - Vec2{100.f + 15 * i, 0});
    Engine::Input::InjectPointerMove(2, centre + Vec2{100.f + 15 * i, 0});
    runtime.Step();
  }
  Engine::Input::InjectPointerUp(1, centre);
  Engine::Input::InjectPointerUp(2, centre);
  runtime.Step(20);
  EXPECT_GT(BoardScale(view), 1.2f) << "the pinch zoomed the board in";
  EXPECT_TRUE(ZoomedInIcon(view));

  // The zoom button goes back to 1.2, then in to 1.35; the icon follows the scale.
  view->GetBoard()->AutoPinchZoom();
  runtime.StepSeconds(0.3);
  EXPECT_NEAR(BoardScale(view), 1.2f, 1e-4);
  EXPECT_TRUE(ZoomedOutIcon(view));
  view->GetBoard()->AutoPinchZoom();
  runtime.StepSeconds(0.3);
  EXPECT_NEAR(BoardScale(view), 1.35f, 1e-4);
  EXPECT_TRUE(ZoomedInIcon(view));

  // On a desktop the wheel pinches, about the pointer.
  Engine::Input::InjectPointerMove(0, centre);
  runtime.Step();
  for (int i = 0; i < 3; ++i) {
    Engine::Input::InjectWheel(-1);
    runtime.Step();
  }
  EXPECT_LT(BoardScale(view), 1.35f);
  EXPECT_GE(BoardScale(view), 1.0f) << "never below the board's smallest scale";
}

TEST_F(RoomBoardTest, APieceSnapsWithin40UnitsOnTheZoomedBoardAndItsEffectLastsHalfASecond) {
  RoomView* view = OpenFirstRoom();
  ASSERT_NE(view, nullptr);
  view->GetBoard()->AutoPinchZoom();
  runtime.StepSeconds(0.3);
  ASSERT_NEAR(BoardScale(view), 1.35f, 1e-4);
  RoomPatch* loose = PopOne(view);
  ASSERT_NE(loose, nullptr);
  auto room = Mgr().GetRoomModel()->GetRoomConfigData();
  Engine::Node* container = loose->GetNode()->Parent();
  const Vec2 target = loose->GetTargetCompletedPosition();

  // The piece lies still 160 units below its place (a random spot may sit under the top bar).
  LayStill(loose, target - Vec2{0, 160});

  // Dropped 45 units short of its place (61 pixels at this scale), coming straight at it: loose.
  const Vec2 shortOfIt = target - Vec2{0, 45};
  Drag(ScreenOf(loose->GetNode()), ScreenOf(container, shortOfIt));
  ASSERT_EQ(room->GetWaitPatches()->size(), 1u) << "45 units away it stays loose";
  EXPECT_EQ(loose->GetPatchStatus(), PatchStatus::None);
  EXPECT_TRUE(Effects(view).empty());
  EXPECT_FALSE(view->GetBoard()->GetPinchZoom()->IsLockZoom()) << "the board is free again after the drop";

  // Within 40 units it snaps, and the box effect bursts over the place.
  LayStill(loose, target - Vec2{0, 160});
  Drag(ScreenOf(loose->GetNode()), ScreenOf(container, target + Vec2{20, -15}));
  ASSERT_EQ(room->GetCompletedPatches()->size(), 1u) << "25 units away it snapped";
  std::vector<Engine::Node*> effects = Effects(view);
  ASSERT_EQ(effects.size(), 1u);
  EXPECT_TRUE(effects[0]->ActiveInHierarchy());
  Vec2 at = effects[0]->Rect().AnchoredPosition();
  EXPECT_NEAR(at.x, target.x, 1e-3);
  EXPECT_NEAR(at.y, target.y, 1e-3);
  auto* sparkles = effects[0]->Find("guadian")->GetComponent<Engine::ParticleBurst>();
  ASSERT_NE(sparkles, nullptr);
  EXPECT_TRUE(sparkles->IsPlaying());
  Screenshot("room-placement-effect.png");

  // It snapped at the last step of the drag, four frames ago.
  runtime.StepSeconds(0.35);
  EXPECT_EQ(Effects(view).size(), 1u);
  runtime.StepSeconds(0.2);
  EXPECT_TRUE(Effects(view).empty()) << "the effect is gone after 500 ms";
  EXPECT_EQ(logs.Count('E', kMissingSound), 0);
}

// While a finger carries a piece, only the part of the screen that changed is drawn again: each
// frame of the drag (the piece turning upright and following the finger, its outline blinking)
// shows what drawing that frame whole shows.
TEST_F(RoomBoardTest, EveryFrameOfADragShowsWhatDrawingItWholeShows) {
  RoomView* view = OpenFirstRoom();
  ASSERT_NE(view, nullptr);
  RoomPatch* loose = PopOne(view);
  ASSERT_NE(loose, nullptr);
  Engine::Node* container = loose->GetNode()->Parent();
  const Vec2 lies = loose->GetTargetCompletedPosition() - Vec2{0, 300};
  LayStill(loose, lies);
  Engine::Renderer& renderer = display->GetRenderer();
  auto expectDrawnAsWhole = [&] {
    const Engine::PixelBuffer drawn = display->ReadPixels();
    renderer.SetReuseCopies(false);
    ui->DrawFrame();
    renderer.SetReuseCopies(true);
    TestSupport::ExpectSameFrame(drawn, display->ReadPixels());
  };

  const Vec2 from = ScreenOf(container, lies), to = ScreenOf(container, lies + Vec2{-150, -250});
  Engine::Input::InjectPointerDown(0, from);
  runtime.Step();
  for (int i = 1; i <= 16; ++i) {
    Engine::Input::InjectPointerMove(0, from + Vec2{12, 0} + (to - from) * (i / 16.f));
    runtime.Step();
    SCOPED_TRACE(testing::Message() << "step " << i);
    expectDrawnAsWhole();
  }
  ASSERT_EQ(loose->GetPatchStatus(), PatchStatus::Dragging);
  const Vec2 carried = loose->GetNode()->Rect().AnchoredPosition() - lies;
  EXPECT_LT(carried.y, -200) << "the piece followed the finger";
  Engine::Input::InjectPointerUp(0, to);
  runtime.Step();
  expectDrawnAsWhole();
}

TEST_F(RoomBoardTest, BelowTheOpenLevelNoRoomLoadsAndAtItTheUnlockEffectPlaysOnce) {
  Start(Cdn() / "Room");
  ASSERT_TRUE(PumpUntil([] { return Mgr().IsInitialized(); }));
  Player().SetCurrMainlineLevel(4);  // the rooms open at 5
  RoomView* view = OpenRoom();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(Shown(view, "root/m_item_obj_room/txt_open_condition"));
  EXPECT_EQ(Find(view, "root/m_item_obj_room/txt_open_condition")->GetComponent<Engine::Text>()->GetText(),
            "Opens at level 5");
  EXPECT_EQ(view->GetBoard()->GetRoomPatch("patch_1_1"), nullptr) << "no room on the board";
  EXPECT_FALSE(Shown(view, "root/m_item_obj_room/vfx_first_unlock"));
  EXPECT_EQ(Loom::App::LocalStorage()->GetData(RevadadIvi::Room::Define::LocalStorage::FIRST_UNLOCK_ROOM, 0), 0);
  Loom::App::UI()->Close<RoomView>();
  runtime.Step(30);

  Player().SetCurrMainlineLevel(5);
  view = OpenRoom();
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(Shown(view, "root/m_item_obj_room/txt_open_condition"));
  EXPECT_NE(view->GetBoard()->GetRoomPatch("patch_1_1"), nullptr);
  EXPECT_EQ(Loom::App::LocalStorage()->GetData(RevadadIvi::Room::Define::LocalStorage::FIRST_UNLOCK_ROOM, 0), 1);
  auto* unlock = Find(view, "root/m_item_obj_room/vfx_first_unlock")->GetComponent<Engine::ClipAnimation>();
  EXPECT_TRUE(Shown(view, "root/m_item_obj_room/vfx_first_unlock"));
  EXPECT_FALSE(unlock->IsPlaying()) << "the animation waits half a second";
  runtime.StepSeconds(0.5);
  EXPECT_TRUE(unlock->IsPlaying());
  Loom::App::UI()->Close<RoomView>();
  runtime.Step(30);

  view = OpenRoom();
  ASSERT_NE(view, nullptr);
  EXPECT_FALSE(Shown(view, "root/m_item_obj_room/vfx_first_unlock")) << "the unlock effect plays once";
  EXPECT_EQ(logs.Count('E', kMissingSound), 0);
}

// Complete-all on the room screen while the player holds a piece, and complete-all pressed twice.
class RoomCompleteAllTest : public RoomBoardTest {
 protected:
  void SetUp() override {
    RoomBoardTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    view = OpenFirstRoom();
    ASSERT_NE(view, nullptr);
    Loom::App::Event()->AddEvent(RevadadIvi::Room::Define::Event::ROOM_ONE_PATCH_COMPLETE,
                                 Loom::EventDelegate<RevadadIvi::Room::RoomPatchPtr>(
                                     [this](RevadadIvi::Room::RoomPatchPtr piece) { placed.push_back(piece->name); }),
                                 &owner);
  }
  void TearDown() override {
    if (Loom::App::Event()) Loom::App::Event()->RemoveEventTarget(&owner);
    RoomBoardTest::TearDown();
  }
  // The pieces on the board's completed list, each name once.
  static std::vector<std::string> Completed() {
    return *Mgr().GetRoomModel()->GetRoomConfigData()->GetCompletedPatches();
  }
  // Runs the room screen's complete-all with no coins left, so that only the loose pieces fly.
  void CompleteAllLoose(int presses) {
    Player().SetCoin(0);
    for (int i = 0; i < presses; ++i) view->PopAllPatch(false).Forget();
    runtime.StepSeconds(1.5);
    Loom::App::UI()->Close<Marigold::FindMoreCoinPopup>();  // the coins ran short once
    runtime.Step(30);
  }

  RoomView* view = nullptr;
  Loom::EventOwner owner;
  std::vector<std::string> placed;
};

TEST_F(RoomCompleteAllTest, ACompleteAllDuringADragLetsGoOfThePieceAndFreesTheBoard) {
  RoomPatch* held = PopOne(view);
  ASSERT_NE(held, nullptr);
  const std::string name = held->GetRoomPatchData()->name;
  LayStill(held, held->GetTargetCompletedPosition() - Vec2{0, 300});
  // The player picks the piece up and keeps the finger down.
  const Vec2 from = ScreenOf(held->GetNode());
  Engine::Input::InjectPointerDown(0, from);
  runtime.Step();
  for (int i = 1; i <= 4; ++i) {
    Engine::Input::InjectPointerMove(0, from + Vec2{0, 10.f * i});
    runtime.Step();
  }
  ASSERT_TRUE(view->GetBoard()->IsPatchDrag());

  CompleteAllLoose(1);
  EXPECT_EQ(Completed(), std::vector<std::string>{name});
  EXPECT_FALSE(view->GetBoard()->IsPatchDrag()) << "the flown piece is no longer dragged";
  Engine::Input::InjectPointerUp(0, from);
  runtime.Step(3);
  EXPECT_FALSE(view->GetBoard()->GetPinchZoom()->IsLockZoom()) << "zoom is free again";
  EXPECT_FALSE(view->GetBoard()->GetPinchZoom()->IsLockDragX()) << "panning is free again";

  // The next piece can be dragged into place.
  Player().SetCoin(1000);
  RoomPatch* next = PopOne(view);
  ASSERT_NE(next, nullptr);
  LayStill(next, next->GetTargetCompletedPosition() - Vec2{0, 160});
  Drag(ScreenOf(next->GetNode()), ScreenOf(next->GetNode()->Parent(), next->GetTargetCompletedPosition()));
  EXPECT_EQ(Completed().size(), 2u) << "the second drag placed its piece";
}

TEST_F(RoomCompleteAllTest, CompleteAllPressedTwicePlacesEachPieceOnce) {
  ASSERT_NE(PopOne(view), nullptr);
  ASSERT_NE(PopOne(view), nullptr);
  const auto loose = *Mgr().GetRoomModel()->GetRoomConfigData()->GetWaitPatches();
  ASSERT_EQ(loose.size(), 2u);

  CompleteAllLoose(2);
  EXPECT_EQ(placed, loose) << "one placement, one effect and one \"room_item\" per piece";
  EXPECT_EQ(Completed(), loose);
  EXPECT_TRUE(Mgr().GetRoomModel()->GetRoomConfigData()->GetWaitPatches()->empty());

  // Once it has ended, complete-all runs again.
  Player().SetCoin(1000);
  ASSERT_NE(PopOne(view), nullptr);
  CompleteAllLoose(1);
  EXPECT_EQ(placed.size(), 3u);
}

}  // namespace
