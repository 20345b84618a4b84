// The room board's pan and zoom locks, written every frame: a dragged piece locks panning and
// zoom, the room tutorial locks them while a finger is down, and they come free once no piece is
// dragged and no finger touches the screen (vertical panning stays locked throughout).
#include <gtest/gtest.h>

#include "features/room/RoomDefine.h"
#include "features/room/RoomMainBody.h"
#include "features/room/RoomTutorialMgr.h"
#include "framework/ui/PinchZoom.h"
#include "platform/ui/Input.h"
#include "tests/features/room/RoomFixture.h"

using namespace RevadadIvi::Room;

namespace {

class RoomBoardLockTest : public RoomTests::RoomFixture {
 protected:
  void SetUp() override {
    RoomFixture::SetUp();
    runtime.Runtime().AddHook(Engine::FramePhase::Input, [] { Engine::Input::BeginFrame(); });
    Engine::Input::Reset();
    RoomMgr::Instance().InitializeWithHandler(handler);
    // A tutorial that waits on its first dialog until the end of the test.
    auto step = std::make_shared<RoomTutorialConfig>();
    step->step = 1;
    step->type = Define::Constant::TutorialClickDialog;
    handler->script = {step};

    // The board's frame as the room screen's template lays it out.
    room = Engine::Node::Create("m_item_obj_room");
    Engine::NodePtr roomRoot = Engine::Node::Create("room_root", room.get());
    Engine::NodePtr roomBody = Engine::Node::Create("room_body", roomRoot.get());
    pinch = roomBody->AddComponent<Loom::PinchZoom>();
    pinch->target = Engine::Ref<Engine::Node>(roomRoot.get());
    pinch->containerTransform = Engine::Ref<Engine::Node>(room.get());
    board = room->AddComponent<RoomMainBody>();
    runtime.Step();
  }
  void TearDown() override {
    Engine::Destroy(room.get());
    runtime.Step();
    Engine::Input::Reset();
    RoomFixture::TearDown();
  }

  void Press(int fingers) {
    for (int id = 1; id <= fingers; ++id) Engine::Input::InjectPointerDown(id, {100.f * id, 100});
  }
  void Lift(int fingers) {
    for (int id = 1; id <= fingers; ++id) Engine::Input::InjectPointerUp(id, {100.f * id, 100});
  }
  void Raise(const char* id) { Loom::App::Event()->DispatchEvent<RoomPatchPtr>(id, piece); }
  bool Locked() const { return pinch->IsLockDragX() && pinch->IsLockZoom(); }
  bool Free() const { return !pinch->IsLockDragX() && !pinch->IsLockZoom(); }

  std::shared_ptr<RoomTests::FakeRoomHandler> handler = std::make_shared<RoomTests::FakeRoomHandler>();
  RoomPatchPtr piece = std::make_shared<RoomPatchData>();
  Engine::NodePtr room;
  Loom::PinchZoom* pinch = nullptr;
  RoomMainBody* board = nullptr;
};

TEST_F(RoomBoardLockTest, OneFrameOfEachStateLocksOrFreesTheBoard) {
  struct Case {
    const char* what;
    bool dragging, tutorial;
    int fingers;
    bool locked;
  };
  const Case cases[] = {
      {"an idle board", false, false, 0, false},
      {"a finger on the board alone", false, false, 1, false},
      {"a dragged piece", true, false, 0, true},
      {"a dragged piece under a finger", true, false, 1, true},
      {"the tutorial with no finger down", false, true, 0, false},
      {"the tutorial under one finger", false, true, 1, true},
      {"the tutorial under two fingers", false, true, 2, true},
      {"the tutorial and a dragged piece", true, true, 0, true},
  };
  for (const Case& c : cases) {
    if (c.dragging) Raise(Define::Event::ROOM_PATCH_START_DRAG);
    if (c.tutorial) RoomTutorialMgr::Instance().StartTutorial();
    Press(c.fingers);
    runtime.Step();
    EXPECT_EQ(Locked(), c.locked) << c.what;
    EXPECT_EQ(Free(), !c.locked) << c.what;
    EXPECT_TRUE(pinch->IsLockDragY()) << c.what << ": the board never pans vertically";
    EXPECT_EQ(board->IsPatchDrag(), c.dragging) << c.what;

    // Back to an idle board for the next case.
    if (c.dragging) Raise(Define::Event::ROOM_PATCH_END_DRAG);
    RoomTutorialMgr::Instance().Dispose();
    Lift(c.fingers);
    runtime.Step(2);
    ASSERT_TRUE(Free()) << c.what << ": freed again";
  }
}

TEST_F(RoomBoardLockTest, ABoardLockedByADragStaysLockedUntilTheLastFingerLifts) {
  Press(1);
  runtime.Step();
  Raise(Define::Event::ROOM_PATCH_START_DRAG);
  runtime.Step();
  ASSERT_TRUE(Locked());
  Raise(Define::Event::ROOM_PATCH_END_DRAG);
  runtime.Step(3);
  EXPECT_TRUE(Locked()) << "the finger that dragged is still down";
  Lift(1);
  runtime.Step();  // the lifting finger still counts in its last frame
  runtime.Step();
  EXPECT_TRUE(Free());
  EXPECT_TRUE(pinch->IsLockDragY());
}

TEST_F(RoomBoardLockTest, APreviewBoardDoesNotZoom) {
  EXPECT_TRUE(pinch->Enabled());
  board->SetCanOperate(false);
  EXPECT_FALSE(pinch->Enabled());
  board->SetCanOperate(true);
  EXPECT_TRUE(pinch->Enabled());
}

}  // namespace
