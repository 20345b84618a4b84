// The room's reward display on the room screen's packages: opened by the room manager for the room
// being decorated, it shows placed/total pieces as text and as a bar of placed / total x 660
// units; its close and continue buttons close it.
#include <any>
#include <string>

#include <gtest/gtest.h>

#include "features/room/RoomRewardDisplayView.h"
#include "platform/ui/Text.h"
#include "tests/game/home/RoomScreenFixture.h"

namespace {

using namespace RoomScreenTests;
using RevadadIvi::Room::RoomRewardDisplayView;

class RoomRewardDisplayTest : public RoomScreenFixture {
 protected:
  static RoomRewardDisplayView* Display() { return Loom::App::UI()->GetUI<RoomRewardDisplayView>(); }
  static std::string Progress() {
    auto* text = Display()->FindChildComponent<Engine::Text>("root/obj_progress/txt_progress");
    return text ? text->GetText() : "<none>";
  }
  static Engine::Vec2 Bar() { return Display()->FindChild("root/obj_progress/img_progress_bar")->Rect().SizeDelta(); }
  void Press(const char* button) {
    TapAt(ScreenOf(Display()->FindChild(button)));
    runtime.StepSeconds(0.6);
  }
};

TEST_F(RoomRewardDisplayTest, ItShowsTheCurrentRoomsPlacedPiecesAndBothButtonsCloseIt) {
  Start(Cdn() / "Room");
  Mgr().OpenRewardDisplay();  // the room is still starting: nothing to show
  runtime.Step(2);
  EXPECT_EQ(Display(), nullptr);
  ASSERT_TRUE(PumpUntil([] { return Mgr().IsInitialized(); }));

  // One piece placed of the room's pieces.
  RoomView* room = OpenRoom();
  ASSERT_NE(room, nullptr);
  auto pop = room->PopPatch(true, false);
  runtime.StepSeconds(1.0);
  const auto [placed, total] = Mgr().GetProgress();
  ASSERT_EQ(placed, 1);
  ASSERT_GT(total, 1);
  Loom::App::UI()->Close<RoomView>();
  runtime.Step(30);

  for (const char* button : {"root/btn_close", "root/btn_continue"}) {
    SCOPED_TRACE(button);
    Mgr().OpenRewardDisplay();
    runtime.StepSeconds(0.6);
    ASSERT_NE(Display(), nullptr);
    EXPECT_EQ(Progress(), "1/" + std::to_string(total));
    EXPECT_NEAR(Bar().x, RoomRewardDisplayView::BarWidth / total, 1e-3);
    EXPECT_FLOAT_EQ(Bar().y, RoomRewardDisplayView::BarHeight);
    if (std::string(button) == "root/btn_close") Screenshot("room-reward-display.png");
    Press(button);
    EXPECT_EQ(Display(), nullptr);
  }
}

TEST_F(RoomRewardDisplayTest, WithoutARoomItShowsNoProgress) {
  Start(Cdn() / "Room");
  ASSERT_TRUE(PumpUntil([] { return Mgr().IsInitialized(); }));
  for (const Loom::ObjectArray& args : {Loom::ObjectArray{}, Loom::ObjectArray{std::any(std::string("room"))}}) {
    Loom::App::UI()->OpenSync<RoomRewardDisplayView>(args);
    runtime.StepSeconds(0.6);
    ASSERT_NE(Display(), nullptr);
    EXPECT_EQ(Progress(), "0/0");
    EXPECT_FLOAT_EQ(Bar().x, 0);
    Press("root/btn_continue");
    EXPECT_EQ(Display(), nullptr);
  }
}

}  // namespace
