// The room feature in the game, on the build's own packages: a content host on 127.0.0.1 serving
// the build's content-host folder (room catalogue and room packages), the game's room handler and
// screens, and the room screen drawn offscreen. A player enters the first room, buys a piece,
// drags it into place, completes the room, claims its reward and the next room initialises.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "features/room/RoomUnlockPopupView.h"
#include "game/flow/GameScreens.h"
#include "game/home/HomeComponents.h"
#include "game/home/MainView.h"
#include "game/play/ConfirmPopup.h"
#include "tests/game/home/RoomScreenFixture.h"

namespace {

namespace fs = std::filesystem;
using namespace RoomScreenTests;

class RoomFlowTest : public RoomScreenFixture {};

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
  EXPECT_TRUE(popup->EarnReward(false));
  EXPECT_EQ(Player().HintsNumber(), hints + room->reward1_num);
  EXPECT_FALSE(Mgr().IsRewardAvailable(*room));
  ASSERT_TRUE(PumpUntil([&] { return !flow.homes.empty(); }, 600)) << "the flights end and the room list opens";
  ASSERT_EQ(flow.homes[0].size(), 1u);
  EXPECT_EQ(std::any_cast<int>(flow.homes[0][0]), 0);

  // The next room comes from the content host.
  ASSERT_TRUE(PumpUntil([] { return Mgr().IsInitialized(); })) << "the next room did not initialise";
  EXPECT_EQ(Mgr().GetRoomModel()->GetRoomConfigData()->assetId, "20002_pantry");
}

// A new player who just won the room's opening level: the room-unlocked popup starts the tutorial,
// whose overlay leads from the result screen's home button to the home screen's room button, to
// the room screen's piece box, and shows where the bought piece goes; the player's taps go to the
// copies on the overlay, and the piece is then dragged into place on the real board.
TEST_F(RoomFlowTest, TheRoomTutorialLeadsANewPlayerIntoTheFirstRoomThroughItsOverlay) {
  Start(Cdn() / "Room");
  Marigold::RegisterHomeComponents();
  Marigold::InstallGameScreens();  // the real flow: home and room procedures
  ASSERT_TRUE(PumpUntil([] { return Mgr().IsInitialized(); }));
  Player().SetCurrMainlineLevel(
      Loom::App::LocalStorage()->GetData(RevadadIvi::Room::Define::LocalStorage::FIRST_GET_ROOM_OPEN_LEVEL, 1) + 4);
  auto* ui = Loom::App::UI();
  auto& tutorial = RevadadIvi::Room::RoomTutorialMgr::Instance();
  auto overlay = [ui] { return ui->GetUI<RevadadIvi::Room::TutorialTopView>(); };
  auto dialogText = [&] {
    auto* text = overlay()->FindChildComponent<Engine::Text>("root/obj_dialog/img_dialog_body/txt_dialog_content");
    return text && overlay()->FindChild("root/obj_dialog")->ActiveInHierarchy() ? text->GetText() : std::string();
  };

  // The result screen (its buttons without the level's pictures) offers the room, as after a win.
  ui->OpenSync<Marigold::GameSuccessView>();
  runtime.StepSeconds(1.0);
  ASSERT_TRUE(Mgr().CheckRoomUnlockTutorial());
  runtime.StepSeconds(0.5);
  ASSERT_NE(ui->GetUI<RevadadIvi::Room::RoomUnlockPopupView>(), nullptr);
  TapAt(ScreenOf(ui->GetUI<RevadadIvi::Room::RoomUnlockPopupView>()->FindChild("root/btn_continue")));
  runtime.StepSeconds(0.5);
  ASSERT_TRUE(tutorial.IsTutorialing());
  ASSERT_EQ(tutorial.CurrentStep(), 2);
  EXPECT_EQ(dialogText(), Loom::App::Lingo()->Translate("room_guide_des_1"));
  Engine::Node* home = ui->GetUI<Marigold::GameSuccessView>()->FindChild("obj_bottom/btn_home");
  ASSERT_NE(ClickCopy(), nullptr);
  EXPECT_NEAR(ScreenOf(ClickCopy()).x, ScreenOf(home).x, 0.5f);
  EXPECT_NEAR(ScreenOf(ClickCopy()).y, ScreenOf(home).y, 0.5f);
  Screenshot("room-tutorial-2-result.png");
  TapAt({540, 1500});  // beside the copy: nothing
  EXPECT_EQ(tutorial.CurrentStep(), 2);
  EXPECT_NE(ui->GetUI<Marigold::GameSuccessView>(), nullptr);

  // Home: the level procedure closes the result screen as it leaves.
  TapAt(ScreenOf(ClickCopy()));
  ui->Close<Marigold::GameSuccessView>({}, true);
  ASSERT_TRUE(PumpUntil([&] { return tutorial.CurrentStep() == 5 && ClickCopy(); }, 300)) << "the 800 ms wait";
  EXPECT_EQ(dialogText(), Loom::App::Lingo()->Translate("room_guide_des_2"));
  auto* mainView = ui->GetUI<Marigold::MainView>();
  ASSERT_NE(mainView, nullptr);
  EXPECT_NEAR(ScreenOf(ClickCopy()).y, ScreenOf(mainView->FindChild("root/obj_play_page/obj_btn_group/btn_room")).y,
              0.5f);
  Screenshot("room-tutorial-5-home.png");

  // The room: the room procedure opens the room screen; the piece box buys the first piece.
  TapAt(ScreenOf(ClickCopy()));
  ASSERT_TRUE(PumpUntil([&] { return tutorial.CurrentStep() == 8 && ClickCopy(); }, 600)) << "the room screen opens";
  EXPECT_EQ(dialogText(), Loom::App::Lingo()->Translate("room_guide_des_3"));
  RoomView* room = View();
  ASSERT_NE(room, nullptr);
  Screenshot("room-tutorial-8-room.png");
  const int coins = Player().Coin();
  TapAt(ScreenOf(ClickCopy()));
  EXPECT_LT(Player().Coin(), coins) << "the real piece box was pressed";

  // The piece: its drag is shown, a tap ends the tutorial and the guide counts as done.
  ASSERT_TRUE(PumpUntil([&] { return tutorial.CurrentStep() == 12; }, 120)) << "the 500 ms wait";
  runtime.StepSeconds(1.0);
  EXPECT_EQ(dialogText(), Loom::App::Lingo()->Translate("room_guide_des_4"));
  EXPECT_EQ(
      Loom::App::LocalStorage()->GetData(RevadadIvi::Room::Define::LocalStorage::FIRST_UNLOCK_ROOM_GUIDE_COMPLETED, 0),
      1);
  Engine::Node* highlight = overlay()->FindChild("root/obj_highlight");
  EXPECT_EQ(highlight->ChildCount(), 4u) << "the base picture, the piece, its outline and the finger";
  Screenshot("room-tutorial-12-drag.png");
  TapAt({540, 300});
  EXPECT_FALSE(tutorial.IsTutorialing());
  runtime.StepSeconds(0.5);
  EXPECT_EQ(overlay(), nullptr);
  EXPECT_FALSE(Mgr().CheckRoomUnlockTutorial());

  // The player drags the bought piece into place on the board.
  RoomPatch* loose = room->GetBoard()->GetWaitPatch("patch_1_1");
  ASSERT_NE(loose, nullptr);
  Engine::Node* container = loose->GetNode()->Parent();
  Drag(ScreenOf(loose->GetNode()), ScreenOf(container, loose->GetTargetCompletedPosition()));
  runtime.Step(2);
  EXPECT_EQ(Mgr().GetRoomModel()->GetRoomConfigData()->GetCompletedPatches()->size(), 1u);
}

TEST_F(RoomFlowTest, APieceTheCoinsCannotPayForOpensTheFindMoreCoinsPopup) {
  Start(Cdn() / "Room");
  ASSERT_TRUE(PumpUntil([] { return Mgr().IsInitialized(); }));
  RoomView* view = OpenRoom();
  ASSERT_NE(view, nullptr);
  Player().SetCoin(Mgr().GetRoomModel()->GetRoomConfigData()->price - 1);
  TapAt(ScreenOf(view->FindChild("root/btn_pop")));
  runtime.Step(3);
  EXPECT_NE(Loom::App::UI()->GetUI<Marigold::FindMoreCoinPopup>(), nullptr);
  EXPECT_TRUE(Mgr().GetRoomModel()->GetRoomConfigData()->GetWaitPatches()->empty()) << "nothing bought";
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
