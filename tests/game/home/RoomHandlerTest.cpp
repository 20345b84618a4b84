// The game's room handler: coins as room tokens, hints as the room reward, and the room tutorial
// script run by the room tutorial runner, its click and drag steps completed as the overlay would
// on the player's input.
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

struct Overlay : ITutorialTopView {
  std::vector<RoomTutorialConfigPtr> shown;
  int closes = 0;
  void SetTutorialConfig(const RoomTutorialConfigPtr& config) override { shown.push_back(config); }
  void Close() override { ++closes; }
};

class RoomHandlerTest : public TestSupport::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    Marigold::PlayerDataManager::Instance().Initialize();
  }
  void TearDown() override {
    RoomTutorialMgr::Instance().Dispose();
    RoomTutorialMgr::Instance().SetOverlayProvider(nullptr);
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
  handler.CostRoomPatchToken(400);
  EXPECT_EQ(Player().Coin(), 0) << "never below zero";
  const int hints = Player().HintsNumber();
  handler.EarnRoomCompleteReward(3);
  EXPECT_EQ(handler.GetRoomCompleteRewardNum(), hints + 3);
}

TEST_F(RoomHandlerTest, TheScriptHasTwelveStepsWithTheirTargets) {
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
    EXPECT_EQ(config->cleanBefore, config->type == Constant::TutorialDialog || config->type == Constant::TutorialWait);
    EXPECT_NE(config, handler.GetTutorialConfig(row.step)) << "a new record every call";
  }
  EXPECT_EQ(handler.GetTutorialConfig(3)->paramInt, 800);
  EXPECT_EQ(handler.GetTutorialConfig(10)->paramFloat, -500);
  EXPECT_EQ(handler.GetTutorialConfig(12)->paramString[1], body + "obj_room_line/line_1_1");
  EXPECT_EQ(handler.GetTutorialConfig(0), nullptr);
  EXPECT_EQ(handler.GetTutorialConfig(13), nullptr);
  EXPECT_STREQ(Marigold::RoomHandler::RoomButtonPath(2), "root/obj_simple_B_play_page/GridView/Viewport/obj_topview/btn_room_B");
  EXPECT_STREQ(Marigold::RoomHandler::RoomButtonPath(0), "");
}

// The runner walks the script; each click or drag step waits until the player's input completes it.
TEST_F(RoomHandlerTest, TheTutorialRunsToTheEndAndRecordsTheGuideAsDone) {
  auto shared = std::make_shared<Marigold::RoomHandler>();
  RoomMgr::Instance().InitializeWithHandler(shared);
  auto overlay = std::make_shared<Overlay>();
  auto& tutorial = RoomTutorialMgr::Instance();
  tutorial.SetOverlayProvider([overlay] { return overlay; });
  tutorial.StartTutorial();
  auto awaitInput = [&](int step) {
    ASSERT_EQ(tutorial.CurrentStep(), step);
    runtime.StepSeconds(2);
    EXPECT_EQ(tutorial.CurrentStep(), step) << "a click or drag step waits for the player";
    tutorial.RunNextTutorial(false);  // the player's tap on the copied button, or the drag
  };
  awaitInput(2);  // 1 dialog and 2 button at once
  runtime.StepSeconds(0.5);
  EXPECT_EQ(tutorial.CurrentStep(), 3) << "the 800 ms wait runs";
  runtime.StepSeconds(0.5);
  awaitInput(5);
  runtime.StepSeconds(0.2);
  awaitInput(8);
  runtime.StepSeconds(0.6);
  ASSERT_EQ(tutorial.CurrentStep(), 12);
  EXPECT_EQ(Storage().GetData(Define::LocalStorage::FIRST_UNLOCK_ROOM_GUIDE_COMPLETED, 0), 1);
  tutorial.RunNextTutorial(false);
  EXPECT_FALSE(tutorial.IsTutorialing());
  EXPECT_EQ(overlay->closes, 1);
  std::vector<int> steps;
  for (const auto& config : overlay->shown) steps.push_back(config->step);
  EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

}  // namespace
