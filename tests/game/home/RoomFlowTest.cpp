// The room feature in the game, on the build's own packages: a content host on 127.0.0.1 serving
// the build's content-host folder (room catalogue and room packages), the game's room handler and
// screens, and the room screen drawn offscreen. A player enters the first room, buys a piece,
// drags it into place, completes the room, claims its reward and the next room initialises.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "features/common/LoadingTopView.h"
#include "features/room/RoomConfigMgr.h"
#include "features/room/RoomDefine.h"
#include "features/room/RoomMainBody.h"
#include "features/room/RoomMgr.h"
#include "features/room/RoomModel.h"
#include "features/room/RoomPatch.h"
#include "features/room/RoomRewardsPopup.h"
#include "features/room/RoomTutorialMgr.h"
#include "features/room/RoomUnlockPopupView.h"
#include "features/room/RoomView.h"
#include "features/room/TutorialTopView.h"
#include "framework/core/App.h"
#include "framework/core/Define.h"
#include "framework/res/BuildinQueryServices.h"
#include "framework/res/GameSetting.h"
#include "framework/res/ResKit.h"
#include "framework/ui/UIComponents.h"
#include "framework/ui/UIKit.h"
#include "framework/ui/UtilityUI.h"
#include "game/data/GameFlow.h"
#include "game/data/PlayerDataManager.h"
#include "game/flow/GameScreens.h"
#include "game/home/HomeComponents.h"
#include "game/home/HomeScreens.h"
#include "game/home/MainView.h"
#include "game/home/RateModel.h"
#include "game/home/RoomHandler.h"
#include "game/home/RoomViews.h"
#include "game/play/ConfirmPopup.h"
#include "game/play/GamePlayManager.h"
#include "game/play/GameSuccessView.h"
#include "services/ads/AdManager.h"
#include "platform/assets/Assets.h"
#include "platform/core/Device.h"
#include "platform/core/MainThread.h"
#include "platform/core/Paths.h"
#include "platform/core/Settings.h"
#include "platform/render/Display.h"
#include "platform/render/RenderAssets.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Input.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestRuntime.h"

namespace {

namespace fs = std::filesystem;
using RevadadIvi::Room::PatchStatus;
using RevadadIvi::Room::RoomMainBody;
using RevadadIvi::Room::RoomMgr;
using RevadadIvi::Room::RoomPatch;
using RevadadIvi::Room::RoomView;

fs::path BuildDir() {
  const char* build = std::getenv("MARIGOLD_BUILD_DIR");
  return build ? fs::path(build) : fs::path();
}

// The game's flow as far as the room leaves it: going home is recorded.
struct HomeFlow : Marigold::IGameFlow {
  std::vector<Loom::ObjectArray> homes;
  void EnterHome(const Loom::ObjectArray& args) override { homes.push_back(args); }
  void EnterLevel(const Marigold::GameplayParam&) override {}
};

class RoomFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const fs::path builtin = BuildDir() / "bin" / "builtin";
    if (!fs::exists(builtin / "Resources" / "GameSetting.json") || !fs::exists(Cdn() / "Room/Bundles/Android/Room.json"))
      GTEST_SKIP() << "no packed content: build the packages target first";
    Engine::MainThread::MarkCurrentAsMain();
    if (const char* settings = std::getenv("MARIGOLD_SETTINGS")) savedSettings = settings;
    ::setenv("MARIGOLD_SETTINGS", (builtin / "Resources" / "Settings.json").c_str(), 1);
    Engine::Settings::Reload();
    Loom::Define::Crypto::Reload();
    Engine::Paths::SetBuiltinPath(builtin);
    Loom::GameSettingData::Reload();
    Loom::StreamingAssetsHelper::Reset();
    Engine::Device::SetScreenSize(1080, 1920);
    Engine::Input::Reset();
    Loom::RegisterUiComponents();
    Engine::RegisterRenderDecoders();
    display = Engine::Display::Open({.offscreen = true, .width = 1080, .height = 1920});
    ui = std::make_unique<Engine::UiSystem>(display.get());
    BuildUiRoot();
  }

  // Starts the game's kits and the room feature against a host serving `roomFolder` as "/Room".
  void Start(const fs::path& roomFolder) {
    ASSERT_TRUE(host.ServeFolder("/Bundles", Cdn() / "Bundles"));
    ASSERT_TRUE(host.ServeFolder("/Room", roomFolder));
    Loom::App::SetStartUpLogger(logs.Get());
    Loom::App::SetKitMakers({.res = &Loom::ResKit::Maker(), .ui = &Loom::UIKit::Maker()});
    Loom::App::SetLaunchProcedure(std::nullopt);
    Engine::Node::Create("App")->AddComponent<Loom::App>("Marigold");
    Loom::GameSettingData::Setting()->SetCdnUrl(host.BaseUrl());
    Loom::GameSettingData::Setting()->SetCdnUrlFallback(host.BaseUrl());
    runtime.Runtime().AddHook(Engine::FramePhase::Input, [] { Engine::Assets::UpdateOperations(); });
    // The built-in default package holds the view templates, as after the launcher.
    auto* res = Loom::App::Res();
    auto init = res->InitOfflinePackage("DefaultPackage");
    ASSERT_TRUE(init);
    ASSERT_TRUE(PumpUntil([&] { return init->IsDone(); }));
    ASSERT_EQ(init->Status(), Engine::Assets::EOperationStatus::Succeed);
    res->SetDefaultPackage(res->TryGetPackage("DefaultPackage"));
    Marigold::IGameFlow::Install(&flow);
    Marigold::PlayerDataManager::Instance().Initialize();
    Player().SetCoin(1000);
    Loom::App::LocalStorage()->SetData(RevadadIvi::Room::Define::LocalStorage::ROOM_CONFIG_GENERATION, "1");
    Mgr().SetViews(std::make_shared<Marigold::RoomViews>());
    Mgr().InitializeWithHandler(std::make_shared<Marigold::RoomHandler>());
  }

  void TearDown() override {
    if (IsSkipped()) return;
    if (HasFailure())
      for (const auto& line : logs.Lines()) std::printf("  log %c %s\n", line.level, line.text.substr(0, 300).c_str());
    RevadadIvi::Room::RoomTutorialMgr::Instance().Dispose();
    if (Loom::App::UI()) Loom::App::UI()->CloseAll();
    PumpUntil([] { return !RevadadIvi::Room::RoomConfigMgr::Instance().IsConfigLoading() && !Mgr().IsInitializing(); }, 2000);
    runtime.Step();
    Mgr().ResetForTests();
    RevadadIvi::Room::RoomConfigMgr::Instance().ResetForTests();
    Marigold::IGameFlow::Install(nullptr);
    Marigold::IHomeScreens::Install(nullptr);
    Marigold::GameSuccessView::SetScreens(nullptr);
    Marigold::GamePlayManager::Instance().SetScreens(nullptr);
    Marigold::RateModel::SetRatingPopups(nullptr);
    Marigold::AdManager::SetWaitView(nullptr);
    Engine::Assets::Shutdown();
    ui.reset();
    display.reset();
    Engine::Input::Reset();
    Loom::App::SetStartUpLogger(nullptr);
    Loom::GameSettingData::Reload();
    Loom::StreamingAssetsHelper::Reset();
    Engine::Paths::SetBuiltinPath({});
    if (savedSettings.empty())
      ::unsetenv("MARIGOLD_SETTINGS");
    else
      ::setenv("MARIGOLD_SETTINGS", savedSettings.c_str(), 1);
    Engine::Settings::Reload();
    Loom::Define::Crypto::Reload();
  }

  static fs::path Cdn() { return BuildDir() / "cdn"; }
  static RoomMgr& Mgr() { return RoomMgr::Instance(); }
  static Marigold::PlayerDataManager& Player() { return Marigold::PlayerDataManager::Instance(); }
  static RoomView* View() { return Loom::App::UI()->GetUI<RoomView>(); }

  template <class Done>
  bool PumpUntil(Done done, int maxFrames = 6000) {
    for (int i = 0; i < maxFrames && !done(); ++i) {
      runtime.Step();
      if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }

  void BuildUiRoot() {
    Engine::NodePtr root = Engine::Node::Create("UIRoot");
    Engine::NodePtr cameraNode = Engine::Node::Create("UICamera", root.get());
    auto* camera = cameraNode->AddComponent<Engine::Camera>();
    Engine::NodePtr canvasNode = Engine::Node::Create("Root", root.get());
    auto* canvas = canvasNode->AddComponent<Engine::Canvas>();
    canvas->SetWorldCamera(camera);
    canvasNode->AddComponent<Engine::CanvasScaler>();
    canvasNode->AddComponent<Engine::GraphicRaycaster>();
    this->canvasNode = canvasNode.get();
  }

  // Screen pixel (y up) of a point in a node's local space.
  Engine::Vec2 ScreenOf(Engine::Node* node, Engine::Vec2 local = {}) {
    Engine::Vec3 world = node->Rect().TransformPoint({local.x, local.y, 0});
    Engine::Vec3 inCanvas = canvasNode->Rect().InverseTransformPoint(world);
    return {540 + inCanvas.x, 960 + inCanvas.y};
  }

  // A mouse drag in steps from one screen point to another. The drag starts past the threshold, so
  // the piece follows the pointer from there: the first step is a short one.
  void Drag(Engine::Vec2 from, Engine::Vec2 to) {
    Engine::Input::InjectPointerDown(0, from);
    runtime.Step();
    Engine::Input::InjectPointerMove(0, from + Engine::Vec2{12, 0});
    runtime.Step();
    Engine::Input::InjectPointerMove(0, from);
    runtime.Step();
    for (int i = 1; i <= 12; ++i) {
      Engine::Input::InjectPointerMove(0, from + (to - from) * (i / 12.f));
      runtime.Step();
    }
    Engine::Input::InjectPointerUp(0, to);
    runtime.Step(2);
  }

  void Screenshot(const std::string& name) {
    fs::create_directories(BuildDir() / "screenshots");
    EXPECT_TRUE(display->SaveScreenshot((BuildDir() / "screenshots" / name).string()));
  }
  // A press and release at a screen point, as the player's finger.
  void TapAt(Engine::Vec2 at) {
    Engine::Input::InjectPointerDown(0, at);
    runtime.Step();
    Engine::Input::InjectPointerUp(0, at);
    runtime.Step();
  }
  // The copy of the current click step's button: the overlay's one child beside its finger.
  static Engine::Node* ClickCopy() {
    auto* overlay = Loom::App::UI()->GetUI<RevadadIvi::Room::TutorialTopView>();
    Engine::Node* layer = overlay ? overlay->FindChild("root/obj_click_btn") : nullptr;
    if (!layer || !layer->ActiveInHierarchy()) return nullptr;
    for (const auto& child : layer->Children())
      if (child->Name() != "obj_click_finger" && !child->IsDestroyed()) return child.get();
    return nullptr;
  }

  // Opens the room screen as the room procedure does, and waits for it.
  RoomView* OpenRoom() {
    Mgr().Open();
    PumpUntil([] { return View() != nullptr; });
    runtime.Step(3);
    return View();
  }

  std::string savedSettings;
  TestSupport::LogCapture logs;
  TestSupport::LoopbackServer host;
  TestSupport::TestRuntime runtime;
  std::unique_ptr<Engine::Display> display;
  std::unique_ptr<Engine::UiSystem> ui;
  Engine::Node* canvasNode = nullptr;
  HomeFlow flow;
};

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
  Player().SetCurrMainlineLevel(Loom::App::LocalStorage()->GetData(RevadadIvi::Room::Define::LocalStorage::FIRST_GET_ROOM_OPEN_LEVEL, 1) + 4);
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
  EXPECT_EQ(dialogText(), "room_guide_des_1");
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
  EXPECT_EQ(dialogText(), "room_guide_des_2");
  auto* mainView = ui->GetUI<Marigold::MainView>();
  ASSERT_NE(mainView, nullptr);
  EXPECT_NEAR(ScreenOf(ClickCopy()).y, ScreenOf(mainView->FindChild("root/obj_play_page/obj_btn_group/btn_room")).y, 0.5f);
  Screenshot("room-tutorial-5-home.png");

  // The room: the room procedure opens the room screen; the piece box buys the first piece.
  TapAt(ScreenOf(ClickCopy()));
  ASSERT_TRUE(PumpUntil([&] { return tutorial.CurrentStep() == 8 && ClickCopy(); }, 600)) << "the room screen opens";
  EXPECT_EQ(dialogText(), "room_guide_des_3");
  RoomView* room = View();
  ASSERT_NE(room, nullptr);
  Screenshot("room-tutorial-8-room.png");
  const int coins = Player().Coin();
  TapAt(ScreenOf(ClickCopy()));
  EXPECT_LT(Player().Coin(), coins) << "the real piece box was pressed";

  // The piece: its drag is shown, a tap ends the tutorial and the guide counts as done.
  ASSERT_TRUE(PumpUntil([&] { return tutorial.CurrentStep() == 12; }, 120)) << "the 500 ms wait";
  runtime.StepSeconds(1.0);
  EXPECT_EQ(dialogText(), "room_guide_des_4");
  EXPECT_EQ(Loom::App::LocalStorage()->GetData(RevadadIvi::Room::Define::LocalStorage::FIRST_UNLOCK_ROOM_GUIDE_COMPLETED, 0), 1);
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

TEST_F(RoomFlowTest, ARoomPackageTruncatedOnTheHostFailsCleanlyAndOpeningGoesHome) {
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
  // Opening the failed room leaves for home instead of showing a broken screen.
  flow.homes.clear();
  Mgr().Open();
  runtime.Step(5);
  EXPECT_EQ(View(), nullptr);
  EXPECT_EQ(flow.homes.size(), 1u);
}

}  // namespace
