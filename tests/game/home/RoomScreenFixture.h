#pragma once
// The room screen in the game, on the build's own packages: a content host on 127.0.0.1 serving
// the build's content-host folder (room catalogue and room packages), the game's room handler and
// screens, and the room screen drawn offscreen, with helpers to open it and drag on it.
#include <filesystem>
#include <functional>
#include <string>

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
#include "features/room/TutorialTopView.h"
#include "features/room/RoomView.h"
#include "framework/core/App.h"
#include "framework/core/Define.h"
#include "framework/res/GameSetting.h"
#include "framework/res/ResKit.h"
#include "framework/ui/LingoKit.h"
#include "framework/ui/LingoPackage.h"
#include "framework/ui/UIComponents.h"
#include "framework/ui/UIKit.h"
#include "framework/ui/UtilityUI.h"
#include "game/data/GameFlow.h"
#include "game/data/PlayerDataManager.h"
#include "game/home/HomeScreens.h"
#include "game/home/RateModel.h"
#include "game/home/RoomHandler.h"
#include "game/home/RoomViews.h"
#include "game/play/GamePlayManager.h"
#include "game/play/GameSuccessView.h"
#include "services/ads/AdManager.h"
#include "platform/assets/Assets.h"
#include "platform/core/Device.h"
#include "platform/render/Display.h"
#include "platform/render/RenderAssets.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Input.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "tests/support/PackedContentTest.h"
#include "tests/support/TempDir.h"
#include "tests/support/UiRoot.h"

namespace RoomScreenTests {

namespace fs = std::filesystem;
using RevadadIvi::Room::PatchStatus;
using RevadadIvi::Room::RoomMainBody;
using RevadadIvi::Room::RoomMgr;
using RevadadIvi::Room::RoomPatch;
using RevadadIvi::Room::RoomView;

using TestSupport::BuildDir;

// The game's flow as far as the room leaves it: going home is recorded.
struct HomeFlow : Marigold::IGameFlow {
  std::vector<Loom::ObjectArray> homes;
  void EnterHome(const Loom::ObjectArray& args) override { homes.push_back(args); }
  void EnterLevel(const Marigold::GameplayParam&) override {}
};

class RoomScreenFixture : public TestSupport::PackedContentTest {
 protected:
  void SetUp() override {
    if (!fs::exists(Cdn() / "Room/Bundles/Android/Room.json"))
      GTEST_SKIP() << "no packed rooms: build the packages target first";
    PackedContentTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Engine::Device::SetScreenSize(1080, 1920);
    Engine::Input::Reset();
    Loom::RegisterUiComponents();
    Engine::RegisterRenderDecoders();
    display = Engine::Display::Open({.offscreen = true, .width = 1080, .height = 1920});
    ui = std::make_unique<Engine::UiSystem>(display.get());
    canvasNode = TestSupport::MakeUiRoot().canvas;
  }

  // Starts the game's kits and the room feature against a host serving `roomFolder` as "/Room";
  // an empty folder starts them as a bare start does, with no content host at all.
  void Start(const fs::path& roomFolder) {
    if (!roomFolder.empty()) ASSERT_TRUE(host.ServeFolder("/Room", roomFolder));
    StartApp({.res = &Loom::ResKit::Maker(), .ui = &Loom::UIKit::Maker(), .lingo = &Loom::LingoKit::Maker()});
    if (roomFolder.empty()) {
      Loom::App::LocalStorage()->DeleteKey(Loom::Define::LocalStorage::STORAGE_CDN);
      Loom::App::LocalStorage()->DeleteKey(Loom::Define::LocalStorage::STORAGE_CDN_FALLBACK);
      Loom::GameSettingData::Reload();  // the build's settings asset names no host
    }
    runtime.Runtime().AddHook(Engine::FramePhase::Input, [] { Engine::Assets::UpdateOperations(); });
    // The built-in default package holds the view templates, as after the launcher.
    InitDefaultPackage();
    if (HasFatalFailure()) return;
    Loom::App::Lingo()->ChangeLanguage("en");
    Marigold::IGameFlow::Install(&flow);
    Marigold::PlayerDataManager::Instance().Initialize();
    Player().SetCoin(1000);
    // The rooms opened at level 5 for a player first asked at level 1.
    Loom::App::LocalStorage()->SetData(RevadadIvi::Room::Define::LocalStorage::FIRST_GET_ROOM_OPEN_LEVEL, 1);
    Player().SetCurrMainlineLevel(5);
    if (!roomFolder.empty())
      Loom::App::LocalStorage()->SetData(RevadadIvi::Room::Define::LocalStorage::ROOM_CONFIG_GENERATION, "1");
    BeforeRoomFeature();
    Mgr().SetViews(std::make_shared<Marigold::RoomViews>());
    Mgr().InitializeWithHandler(std::make_shared<Marigold::RoomHandler>());
  }

  // Runs once the kits exist, just before the room feature starts (stored room progress).
  virtual void BeforeRoomFeature() {}

  void TearDown() override {
    if (IsSkipped()) return PackedContentTest::TearDown();
    if (HasFailure())
      for (const auto& line : logs.Lines()) std::printf("  log %c %s\n", line.level, line.text.substr(0, 300).c_str());
    RevadadIvi::Room::RoomTutorialMgr::Instance().Dispose();
    if (Loom::App::UI()) Loom::App::UI()->CloseAll();
    PumpUntil([] { return !RevadadIvi::Room::RoomConfigMgr::Instance().IsConfigLoading() && !Mgr().IsInitializing(); },
              2000);
    runtime.Step();
    Mgr().ResetForTests();
    RevadadIvi::Room::RoomConfigMgr::Instance().ResetForTests();
    Marigold::IGameFlow::Install(nullptr);
    Marigold::IHomeScreens::Install(nullptr);
    Marigold::GameSuccessView::SetScreens(nullptr);
    Marigold::GamePlayManager::Instance().SetScreens(nullptr);
    Marigold::RateModel::SetRatingPopups(nullptr);
    Marigold::AdManager::SetWaitView(nullptr);
    PackedContentTest::TearDown();
    Loom::LingoPackage::ClearTables();
    Loom::LingoPackage::SetCurrentLanguage("en");
    ui.reset();
    display.reset();
    Engine::Input::Reset();
  }

  static RoomMgr& Mgr() { return RoomMgr::Instance(); }
  static Marigold::PlayerDataManager& Player() { return Marigold::PlayerDataManager::Instance(); }
  static RoomView* View() { return Loom::App::UI()->GetUI<RoomView>(); }

  bool PumpUntil(const std::function<bool()>& done, int maxFrames = 6000) { return runtime.StepUntil(done, maxFrames); }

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

  std::unique_ptr<Engine::Display> display;
  std::unique_ptr<Engine::UiSystem> ui;
  Engine::Node* canvasNode = nullptr;
  HomeFlow flow;
};

}  // namespace RoomScreenTests
