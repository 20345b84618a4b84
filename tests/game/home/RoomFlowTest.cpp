// The room feature in the game, on the build's own packages: a content host on 127.0.0.1 serving
// the build's content-host folder (room catalogue and room packages), the game's room handler and
// screens, and the room screen drawn offscreen. A player enters the first room, buys a piece,
// drags it into place, completes the room, claims its reward and the next room initialises.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "features/common/LoadingTopView.h"
#include "features/room/RoomConfigMgr.h"
#include "features/room/RoomDefine.h"
#include "features/room/RoomMainBody.h"
#include "features/room/RoomMgr.h"
#include "features/room/RoomModel.h"
#include "features/room/RoomPatch.h"
#include "features/room/RoomRewardsPopup.h"
#include "features/room/RoomView.h"
#include "tests/game/home/RoomHostFixture.h"
#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using RoomHostTests::BuildDir;
using RevadadIvi::Room::RoomMainBody;
using RevadadIvi::Room::RoomMgr;
using RevadadIvi::Room::RoomPatch;
using RevadadIvi::Room::RoomView;

class RoomFlowTest : public RoomHostTests::RoomHostFixture {};

TEST_F(RoomFlowTest, APlayerDecoratesTheFirstRoomClaimsItsRewardAndTheNextRoomOpens) {
  Start(Cdn() / "Room");
  ASSERT_TRUE(PumpUntil([] { return Mgr().IsInitialized(); })) << "the first room did not initialise";
  auto room = Mgr().GetRoomModel()->GetRoomConfigData();
  EXPECT_EQ(room->assetId, "20001_parlour");
  const int pieces = static_cast<int>(room->GetRemainPatches()->size());
  ASSERT_GE(pieces, 6);

  RoomView* view = OpenRoom();
  ASSERT_NE(view, nullptr);
  RoomMainBody* board = view->GetBoard();
  ASSERT_NE(board, nullptr);
  EXPECT_EQ(Loom::App::UI()->GetUI<RevadadIvi::Common::LoadingTopView>(), nullptr) << "the loading overlay closed";

  // Pop one piece for its price: it lies loose on the board.
  const int price = room->price;
  auto pop = view->PopPatch(false, false);
  runtime.Step(30);
  EXPECT_EQ(Player().Coin(), 1000 - price);
  ASSERT_EQ(room->GetWaitPatches()->size(), 1u);
  const std::string name = room->GetWaitPatches()->front();
  EXPECT_EQ(name, "patch_1_1") << "the tutorial's piece comes first";
  RoomPatch* loose = board->GetWaitPatch(name);
  ASSERT_NE(loose, nullptr);
  runtime.Step(60);

  // Drag it with the mouse onto its place: within the snap distance it is placed.
  Engine::Node* container = loose->GetNode()->Parent();
  Engine::Vec2 target = loose->GetTargetCompletedPosition();
  Drag(ScreenOf(loose->GetNode()), ScreenOf(container, target + Engine::Vec2{12, -10}));
  runtime.Step(2);
  ASSERT_EQ(room->GetCompletedPatches()->size(), 1u) << "the dragged piece snapped into place";
  EXPECT_TRUE(room->GetWaitPatches()->empty());
  RoomPatch* placed = board->GetRoomPatch(name);
  ASSERT_NE(placed, nullptr);
  Engine::Vec2 at = placed->GetNode()->Rect().AnchoredPosition();
  EXPECT_NEAR(at.x, target.x, 0.5f);
  EXPECT_NEAR(at.y, target.y, 0.5f);
  runtime.Step(30);
  EXPECT_TRUE(display->SaveScreenshot((BuildDir() / "screenshots" / "room-screen.png").string()));

  // Complete the rest at once: each piece is paid, then the reward popup opens.
  auto all = view->PopAllPatch(false);
  ASSERT_TRUE(PumpUntil([] { return Loom::App::UI()->GetUI<RevadadIvi::Room::RoomRewardsPopup>() != nullptr; }, 3000));
  EXPECT_TRUE(room->IsComplete());
  EXPECT_EQ(Player().Coin(), 1000 - price * pieces);
  EXPECT_EQ(Mgr().GetPlayingLevelIndex(), 1);

  // Claim: hints granted once, the claim stored, and home to the room list.
  const int hints = Player().HintsNumber();
  auto* popup = Loom::App::UI()->GetUI<RevadadIvi::Room::RoomRewardsPopup>();
  EXPECT_TRUE(popup->Claim(1));
  EXPECT_EQ(Player().HintsNumber(), hints + room->reward1_num);
  EXPECT_FALSE(Mgr().IsRewardAvailable(*room));
  ASSERT_EQ(flow.homes.size(), 1u);
  ASSERT_EQ(flow.homes[0].size(), 1u);
  EXPECT_EQ(std::any_cast<int>(flow.homes[0][0]), 0);

  // The next room comes from the content host.
  ASSERT_TRUE(PumpUntil([] { return Mgr().IsInitialized(); })) << "the next room did not initialise";
  EXPECT_EQ(Mgr().GetRoomModel()->GetRoomConfigData()->assetId, "20002_pantry");
}

TEST_F(RoomFlowTest, ARoomPackageTruncatedOnTheHostFailsCleanlyAndOpeningReturnsToTheRoomList) {
  // The room host's folder with the second room's bundle cut short; the first room is finished.
  TestSupport::TempDir copy;
  fs::copy(Cdn() / "Room", copy.Path(), fs::copy_options::recursive);
  for (const auto& file : fs::directory_iterator(copy.Path() / "Bundles/Android/RoomPackage_20002_pantry"))
    if (file.path().extension() == ".bundle") fs::resize_file(file.path(), fs::file_size(file.path()) / 2);
  Start(copy.Path());
  ASSERT_TRUE(PumpUntil([] { return Mgr().IsInitialized(); }));
  auto first = Mgr().GetRoomModel()->GetRoomConfigData();
  while (first->MoveRemainPatchToWaitList(true)) {
  }
  for (std::string name : std::vector<std::string>(*first->GetWaitPatches()))
    first->MoveWaitPatchToCompletedList(*Mgr().GetRoomModel()->GetRoomPatchDB()->GetPatchData(name), true);
  ASSERT_TRUE(Mgr().CheckCurrentRoomComplete());

  ASSERT_TRUE(PumpUntil([] { return Mgr().GetInitializeStatus() == RevadadIvi::Room::RoomInitializeStatus::Fail; }));
  EXPECT_EQ(logs.Count('I', "[room] RoomPackage_20002_pantry - 下载失败"), 1);
  EXPECT_TRUE(Mgr().IsRoomPackageFailed());
  // Opening the failed room tries its package again; failing again, it returns to the room list
  // instead of showing a broken screen.
  flow.homes.clear();
  Mgr().Open();
  ASSERT_TRUE(PumpUntil([&] { return !flow.homes.empty(); }));
  EXPECT_EQ(logs.Count('I', "[room] RoomPackage_20002_pantry - 下载失败"), 2);
  EXPECT_EQ(View(), nullptr);
  ASSERT_EQ(flow.homes[0].size(), 1u);
  EXPECT_EQ(std::any_cast<int>(flow.homes[0][0]), 0);
  EXPECT_TRUE(Mgr().IsRoomPackageFailed());
}

}  // namespace
