/*
 * Brings up a running game around each view test and takes it down again. SetUp goes from the
 * outside in: settings and paths, then the display and canvas, then the app with its kits, then
 * the default package, and last the player data and screens that need all of these. A test opens
 * views through the UI kit, moves time with the runtime's steps and presses nodes with Tap; tests
 * that show ads call StartAds first. Much of this state is process-wide, so TearDown puts it back
 * step by step.
 */
#pragma once
// The game's views as the player meets them: the application object with its resource kit on the
// default package of the game's own assets (templates, UI kit sprites, language tables), the UI
// kit on an offscreen 1080 x 1920 display, the game's screens installed, and the ad stand-ins
// started with the ad wait view registered. Screenshots go to the build folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/core/App.h"
#include "framework/res/GameSetting.h"
#include "framework/res/ResKit.h"
#include "framework/ui/LingoKit.h"
#include "framework/ui/LingoPackage.h"
#include "framework/ui/UIComponents.h"
#include "framework/ui/UIKit.h"
#include "game/data/PlayerDataManager.h"
#include "game/flow/GameScreens.h"
#include "game/home/HomeComponents.h"
#include "game/play/GamePlayManager.h"
#include "platform/core/Device.h"
#include "platform/core/Node.h"
#include "platform/core/Paths.h"
#include "platform/core/Settings.h"
#include "platform/render/Display.h"
#include "platform/render/RenderAssets.h"
#include "platform/sdk/Orrin.h"
#include "platform/sdk/StandIn.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Input.h"
#include "platform/ui/UiSystem.h"
#include "services/ads/ADConfig.h"
#include "services/ads/ADSDK.h"
#include "services/ads/AdManager.h"
#include "services/analytics/AnalyticsConfigs.h"
#include "services/analytics/PellardHelper.h"
#include "services/hub/ThirdSDK.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestRuntime.h"

class PopupFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // The ad and SDK singletons outlive a test, so they are reset here as well as in TearDown, in
    // case an earlier test in the same process left them in use.
    Third::ThirdSDK::ResetForTests();
    Marigold::AdManager::Instance().ResetForTests();
    // The order matters: the file is written, the built-in path is pointed at its folder, and only
    // then are the settings reloaded. Both download addresses name this machine, so nothing is
    // fetched from outside.
    builtin.Write("Resources/GameSetting.json",
                  R"({"cdnUrl": "http://127.0.0.1:1", "cdnUrlFallback": "http://127.0.0.1:1"})");
    Engine::Paths::SetBuiltinPath(builtin.Path());
    Loom::GameSettingData::Reload();
    Engine::Settings::OverrideForTests(nlohmann::json::parse(R"({
      "sdk": {"orrin": {"banner_unit": "b0b0b0b0b0b0b0b0", "interstitial_unit": "i1i1i1i1i1i1i1i1",
                        "rewarded_unit": "r2r2r2r2r2r2r2r2"}},
      "stand_ins": {"pellard": {"dependency_delay": 0.2},
                    "orrin": {"init_delay": 0.5, "load_latency": 1.0, "show_delay": 0.1, "banner_refresh": 1000,
                              "reward_seconds": 0.5},
                    "corvane": {"fill": false, "bid_delay": 0.3}, "quill": {"init_delay": 0.1}}})"));
    Engine::Device::SetScreenSize(1080, 1920);
    Engine::Input::Reset();
    Engine::RegisterRenderDecoders();
    Loom::RegisterUiComponents();
    display = Engine::Display::Open({.offscreen = true, .width = 1080, .height = 1920});
    ASSERT_NE(display, nullptr);
    ui = std::make_unique<Engine::UiSystem>(display.get());
    BuildUiRoot();
    // Set before the App component is added, as the app takes its resource, UI and language kits
    // from these makers.
    Loom::App::SetKitMakers(
        {.res = &Loom::ResKit::Maker(), .ui = &Loom::UIKit::Maker(), .lingo = &Loom::LingoKit::Maker()});
    Loom::App::SetLaunchProcedure(std::nullopt);
    Loom::App::SetStartUpLogger(logs.Get());
    appNode = Engine::Node::Create("App");
    appNode->AddComponent<Loom::App>("Marigold");
    auto init = Loom::App::Res()->InitSimulatePackage("DefaultPackage");
    // Loading moves on only as frames are stepped. The limit of 600 frames keeps a load that never
    // finishes from hanging the run; the ASSERT below then reports it.
    for (int i = 0; i < 600 && init && !init->IsDone(); ++i) rt.Step();
    auto package = Loom::App::Res()->TryGetPackage("DefaultPackage");
    ASSERT_TRUE(package) << "the default package of the game's assets did not load";
    // The language tables are in this package, so it becomes the default before a language is
    // chosen.
    Loom::App::Res()->SetDefaultPackage(package);
    Loom::App::Lingo()->ChangeLanguage("en");
    Marigold::PlayerDataManager::Instance().Initialize();
    Marigold::RegisterHomeComponents();
    Marigold::InstallGameScreens();
    rt.Step();
  }

  // This also runs when SetUp stopped at an ASSERT, hence the checks for a missing UI kit or app
  // node. A frame follows both the closing of the views and the destruction of the app, so each
  // takes effect before the state under it is reset.
  void TearDown() override {
    if (Loom::App::UI()) Loom::App::UI()->CloseAll();
    rt.Step();
    if (appNode && !appNode->IsDestroyed()) Engine::Destroy(appNode.get());
    rt.Step();
    Marigold::AdManager::Instance().ResetForTests();
    Third::ThirdSDK::ResetForTests();
    Engine::RenderAssets::SetSpriteLoader(nullptr);
    Loom::LingoPackage::ClearTables();
    Loom::LingoPackage::SetCurrentLanguage("en");
    Marigold::GamePlayManager::Instance().Dispose({});
    Marigold::GamePlayManager::Instance().SetScreens(nullptr);
    Marigold::IGameFlow::Install(nullptr);
    ui.reset();
    Engine::Input::Reset();
    Loom::App::SetStartUpLogger(nullptr);
    Loom::App::SetKitMakers({});
    Engine::Settings::Reload();
    // The path is cleared before the game settings are read again; the other way round they would
    // come from this test's temporary folder once more.
    Engine::Paths::SetBuiltinPath({});
    Loom::GameSettingData::Reload();
  }

  // The ad wrapper on its stand-ins; 1.6 s in, the start-up loads have answered.
  void StartAds() {
    // The remote configs are registered before the ad SDK starts, so they are in place when it
    // initializes.
    Third::ThirdSDK::RegisterRemoteConfig<Marigold::EventChannel>();
    Third::ThirdSDK::RegisterRemoteConfig<Bramble::ADConfig>();
    // Set by hand, so the ad start does not depend on the helper's own dependency check.
    Third::PellardHelper::DependencyStatus = Engine::Sdk::DependencyStatus::Available;
    Third::ADSDK::Instance().Initialize(nullptr, false);
    rt.StepSeconds(1.6);
  }

  template <class T>
  T* View() {
    // Gives null when no such view is open. The UI kit owns the view, so look it up again after
    // closing anything.
    return Loom::App::UI()->GetUI<T>();
  }

  // A press and release at the centre of a node, as the player's finger.
  void Tap(Engine::Node* node) {
    ASSERT_NE(node, nullptr);
    Engine::Vec3 c[4];
    node->Rect().GetWorldCorners(c);
    // Corners 0 and 2 lie opposite each other, so their average is the centre. In canvas space the
    // origin is the middle of the screen, so half of 1080 x 1920 is added: a node centred at (0,
    // -500) is pressed at (540, 460).
    Engine::Vec3 mid{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2, (c[0].z + c[2].z) / 2};
    Engine::Vec3 local = canvasNode->Rect().InverseTransformPoint(mid);
    Engine::Vec2 at{540 + local.x, 960 + local.y};
    Engine::Input::InjectPointerDown(1, at);
    rt.Step();
    Engine::Input::InjectPointerUp(1, at);
    rt.Step();
  }

  // One screenshot of the screen as it stands, in the build folder's "screenshots".
  void Screenshot(const std::string& name) {
    // Draws a frame first, so that changes made just before the call are in the picture.
    rt.Step();
    // Without the variable the folder is made under the current directory.
    const char* build = std::getenv("MARIGOLD_BUILD_DIR");
    auto dir = std::filesystem::path(build ? build : ".") / "screenshots";
    std::filesystem::create_directories(dir);
    EXPECT_TRUE(display->SaveScreenshot((dir / name).string()));
  }

  // Runs `open` in English and then in Arabic, a screenshot of each, closing everything between.
  void ScreenshotsInEnglishAndArabic(const std::string& name, const std::function<void()>& open, int frames = 40) {
    // The language is switched while no view from `open` is up, so the view is built in that
    // language. `open` runs twice and must not count on being the first call. The frames before
    // the picture give an opening animation time to settle.
    for (const char* language : {"en", "ar"}) {
      Loom::App::Lingo()->ChangeLanguage(language);
      open();
      rt.Step(frames);
      Screenshot(name + "-" + language + ".png");
      Loom::App::UI()->CloseAll();
      rt.Step(2);
    }
    // Leaves English on, as SetUp did, for the rest of the test.
    Loom::App::Lingo()->ChangeLanguage("en");
  }

  static std::string Translate(const char* key) { return Loom::App::Lingo()->Translate(key); }

  TestSupport::TempDir builtin;
  TestSupport::TestRuntime rt;
  TestSupport::LogCapture logs;
  std::unique_ptr<Engine::Display> display;
  std::unique_ptr<Engine::UiSystem> ui;
  Engine::NodePtr uiRoot;
  // Not owned: it points to the canvas node under uiRoot and is good only as long as that tree is.
  // Tap needs it to turn world points into screen points.
  Engine::Node* canvasNode = nullptr;
  Engine::NodePtr appNode;

 private:
  void BuildUiRoot() {
    uiRoot = Engine::Node::Create("UIRoot");
    Engine::NodePtr cameraNode = Engine::Node::Create("UICamera", uiRoot.get());
    auto* camera = cameraNode->AddComponent<Engine::Camera>();
    Engine::NodePtr root = Engine::Node::Create("Root", uiRoot.get());
    auto* canvas = root->AddComponent<Engine::Canvas>();
    canvas->SetWorldCamera(camera);
    root->AddComponent<Engine::CanvasScaler>();
    root->AddComponent<Engine::GraphicRaycaster>();
    canvasNode = root.get();
  }
};
