// The game's room handler: coins as room tokens, hints as the room reward, and the room tutorial
// script (RoomFlowTest plays it through the overlay on the real screens).
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "features/room/RoomDefine.h"
#include "features/room/RoomMgr.h"
#include "features/room/RoomTutorialMgr.h"
#include "game/data/PlayerDataManager.h"
#include "game/home/RoomHandler.h"
#include "tests/game/data/GameFixture.h"

namespace {

using namespace RevadadIvi::Room;
namespace Constant = RevadadIvi::Room::Define::Constant;

// Runs the handler against real player data, with no room feature started and no screen opened;
// each test gets its own handler.
class RoomHandlerTest : public TestSupport::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // The handler's coins and hints live in this shared instance, so it is initialised after the
    // base fixture is up and before a test sets a balance.
    Marigold::PlayerDataManager::Instance().Initialize();
  }
  void TearDown() override {
    // Both managers are shared instances that outlive a test, so their state is cleared here,
    // before the base fixture goes down, or it would carry over into the next test.
    RoomTutorialMgr::Instance().Dispose();
    RoomMgr::Instance().ResetForTests();
    GameFixture::TearDown();
  }
  static Marigold::PlayerDataManager& Player() { return Marigold::PlayerDataManager::Instance(); }
  Marigold::RoomHandler handler;
};

TEST_F(RoomHandlerTest, TokensAreCoinsAndTheRewardIsHints) {
  Player().SetCoin(250);
  EXPECT_EQ(handler.GetRoomPatchToken(), 250);
  handler.CostRoomPatchToken(100);
  EXPECT_EQ(Player().Coin(), 150);
  // A cost above the balance is cut off at zero: 150 - 400 leaves 0, not -250.
  handler.CostRoomPatchToken(400);
  EXPECT_EQ(Player().Coin(), 0) << "never below zero";
  // Read beforehand because the reward number checked below is the player's whole hint total, not
  // the 3 just granted.
  const int hints = Player().HintsNumber();
  handler.EarnRoomCompleteReward(3);
  EXPECT_EQ(handler.GetRoomCompleteRewardNum(), hints + 3);
}

TEST_F(RoomHandlerTest, TheScriptHasTwelveStepsWithTheirTargets) {
  // One expected step; target is compared with paramString[0], which holds a text term for a
  // dialog, a node path for a step on a view, and nothing for a wait.
  struct Row {
    int step;
    const char* type;
    const char* view;
    std::string target;
  };
  const std::string body = "root/m_item_obj_room/room_root/room_body/";
  const std::vector<Row> rows = {
      {1, Constant::TutorialDialog, "", "room_guide_des_1"},
      {2, Constant::TutorialClickBtn, "GameSuccessView", "obj_bottom/btn_home"},
      {3, Constant::TutorialWait, "", ""},
      {4, Constant::TutorialDialog, "", "room_guide_des_2"},
      {5, Constant::TutorialClickBtn, "MainView", "root/obj_play_page/obj_btn_group/btn_room"},
      {6, Constant::TutorialWait, "", ""},
      {7, Constant::TutorialDialog, "", "room_guide_des_3"},
      {8, Constant::TutorialClickBtn, "RoomView", "root/btn_pop"},
      {9, Constant::TutorialWait, "", ""},
      {10, Constant::TutorialDialog, "", "room_guide_des_4"},
      {11, Constant::TutorialHighLight, "RoomView", body + "obj_room_body/img_base"},
      {12, Constant::TutorialDragTo, "RoomView", body + "obj_room_wait/patch_1_1"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.step);
    auto config = handler.GetTutorialConfig(row.step);
    ASSERT_NE(config, nullptr);
    EXPECT_EQ(config->step, row.step);
    EXPECT_EQ(config->type, row.type);
    EXPECT_EQ(config->viewType, row.view);
    EXPECT_EQ(config->paramString[0], row.target);  // without a language table a dialog shows its term
    // True for steps 1, 3, 4, 6, 7, 9 and 10; the click, highlight and drag steps keep what the
    // dialog before them put up.
    EXPECT_EQ(config->cleanBefore, config->type == Constant::TutorialDialog || config->type == Constant::TutorialWait);
    EXPECT_NE(config, handler.GetTutorialConfig(row.step)) << "a new record every call";
  }
  // The wait is in milliseconds.
  EXPECT_EQ(handler.GetTutorialConfig(3)->paramInt, 800);
  EXPECT_EQ(handler.GetTutorialConfig(10)->paramFloat, -500);
  EXPECT_EQ(handler.GetTutorialConfig(12)->paramString[1], body + "obj_room_line/line_1_1");
  // Valid steps run from 1 to 12; the numbers on either side give null.
  EXPECT_EQ(handler.GetTutorialConfig(0), nullptr);
  EXPECT_EQ(handler.GetTutorialConfig(13), nullptr);
  // Compares characters, not pointers; index 0 must give an empty string, since null would fail.
  EXPECT_STREQ(Marigold::RoomHandler::RoomButtonPath(2),
               "root/obj_simple_B_play_page/GridView/Viewport/obj_topview/btn_room_B");
  EXPECT_STREQ(Marigold::RoomHandler::RoomButtonPath(0), "");
}

}  // namespace
