// A bare start: no content host at all. The room feature starts from the catalogue and the first
// room built into the game, and a player enters that room from the home screen, buys its pieces
// and completes it, offline.
#include <gtest/gtest.h>

#include "game/flow/GameScreens.h"
#include "game/home/HomeComponents.h"
#include "game/home/MainView.h"
#include "tests/game/home/RoomScreenFixture.h"

namespace {

using namespace RoomScreenTests;

class RoomBareStartTest : public RoomScreenFixture {};

TEST_F(RoomBareStartTest, TheBuiltInFirstRoomStartsEntersAndCompletesWithoutAHost) {
  Start({});
  Marigold::RegisterHomeComponents();
  Marigold::InstallGameScreens();
  Loom::App::LocalStorage()->SetData(RevadadIvi::Room::Define::LocalStorage::FIRST_UNLOCK_ROOM_GUIDE_COMPLETED, 1);
  ASSERT_TRUE(PumpUntil([] { return Mgr().IsInitialized(); })) << "the room feature did not start";
  EXPECT_EQ(logs.Count('E', "请务必先设置Room的CDN"), 0);
  EXPECT_EQ(logs.Count('I', "[Room] 初始化失败"), 0);
  EXPECT_EQ(RevadadIvi::Room::RoomConfigMgr::Instance().GetRoomConfigDataList().size(), 1u) << "the built-in catalogue";
  auto room = Mgr().GetRoomModel()->GetRoomConfigData();
  EXPECT_EQ(room->assetId, "20001_parlour");
  EXPECT_EQ(Loom::App::LocalStorage()->GetData(RevadadIvi::Room::Define::LocalStorage::ROOM_CONFIG_GENERATION, ""),
            Loom::GameSettingData::Setting()->GetBuiltInInfo("RoomDBGeneration").value_or("?"));

  // Home: the room button opens the room screen.
  auto* ui = Loom::App::UI();
  auto* home = ui->OpenSync<Marigold::MainView>();
  ASSERT_NE(home, nullptr);
  runtime.StepSeconds(1.0);
  Engine::Node* button = home->FindChild("root/obj_play_page/obj_btn_group/btn_room");
  ASSERT_NE(button, nullptr);
  TapAt(ScreenOf(button));
  ASSERT_TRUE(PumpUntil([] { return View() != nullptr; }, 600)) << "the room screen did not open";
  runtime.StepSeconds(1.0);
  Screenshot("room-bare-start.png");

  // Every piece bought and placed at once: the room is complete and its reward is offered.
  const int coins = Player().Coin();
  auto all = View()->PopAllPatch(false);
  ASSERT_TRUE(PumpUntil([] { return Loom::App::UI()->GetUI<RevadadIvi::Room::RoomRewardsPopup>() != nullptr; }, 3000));
  EXPECT_TRUE(room->IsComplete());
  EXPECT_LT(Player().Coin(), coins);
  EXPECT_TRUE(host.Requests().empty()) << "nothing was asked of any host";
}

}  // namespace
