/*
 * Builds the application around the home screens for each test and takes it down again. SetUp
 * readies the process-wide settings, server and display, then Boot creates the UI tree, the app
 * node, the player data and the catalogue; Restart repeats Shutdown and Boot while the display and
 * server stay. A test normally calls ServeLayout before it opens the home screen, then finds nodes
 * by path and taps them at their place on screen. What the home screens ask of other screens ends
 * up in screens.calls.
 */
#pragma once
// The home screens offscreen on the game's view templates, drawn with the generated UI sprite kit,
// with the layout record "mian_view_config" served by a loopback remote-configuration server.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/core/App.h"
#include "framework/net/MailKit.h"
#include "framework/ui/LingoKit.h"
#include "framework/ui/UIComponents.h"
#include "framework/ui/UIKit.h"
#include "game/data/ConfigManager.h"
#include "game/data/PlayerDataManager.h"
#include "game/flow/GameScreens.h"
#include "game/home/HomeComponents.h"
#include "game/home/HomeScreens.h"
#include "game/home/MainView.h"
#include "game/home/SettingView.h"
#include "game/play/GamePlayManager.h"
#include "platform/core/Device.h"
#include "platform/core/Prefs.h"
#include "platform/core/Settings.h"
#include "platform/core/Template.h"
#include "platform/render/Display.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/ui/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Input.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "services/hub/ThirdSDK.h"
#include "services/remote/GameConfigs.h"
#include "services/remote/RemoteConfigManager.h"
#include "tests/support/AssetTemplates.h"
#include "tests/support/BuildDir.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestRuntime.h"

namespace HomeTest {

namespace fs = std::filesystem;

using TestSupport::BuildDir;

inline std::string ScreenshotPath(const std::string& name) {
  auto dir = BuildDir() / "screenshots";
  // Does nothing when the folder is already there, so each call may ask for it.
  fs::create_directories(dir);
  return (dir / name).string();
}

// The game's view templates, read from the assets folder by their asset path.
// The kit's sprites from the build's generated assets.
inline std::shared_ptr<Engine::Sprite> KitSprite(const std::string& path) {
  // Lives as long as the process, so tests that share it load each picture once.
  static std::map<std::string, std::shared_ptr<Engine::Sprite>> cache;
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  // The path must begin with "Assets/", which is cut off by length: "Assets/Marigold/a.png" is
  // read from generated-assets/Marigold/a.png.
  auto texture = Engine::Texture::FromFile(
      (BuildDir() / "generated-assets" / path.substr(std::string("Assets/").size())).string());
  auto sprite = texture ? Engine::Sprite::Create(texture) : nullptr;
  // A null result is kept too, so a picture that failed to load is not tried again.
  cache[path] = sprite;
  return sprite;
}

// Records what the home screens ask of the screens above them.
class RecordingScreens : public Marigold::IHomeScreens {
 public:
  void EnterRoom() override { calls.push_back("room"); }
  void EnterCheckMode() override { calls.push_back("checkmode"); }
  void OpenCollectHintsPopup() override { calls.push_back("collect_hints"); }
  void OpenCollectHintsNofullPopup() override { calls.push_back("hints_progress"); }
  // The asset id goes into the record so that a test can tell which level was asked for.
  void OpenLvPlayedPopup(const Marigold::LevelConfigPtr& level) override {
    calls.push_back("played:" + level->assetId);
  }
  void OpenCheatView() override { calls.push_back("cheat"); }
  // Only the text is kept; the other two arguments are dropped.
  void ShowToast(const std::string& text, float, Marigold::HomeToastPosition) override {
    calls.push_back("toast:" + text);
  }
  bool IsGameSuccessViewOpen() override { return false; }
  std::vector<std::string> calls;
};

// A derived fixture that overrides SetUp must call this one first, since the application exists
// only after it.
class HomeFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    // Same size as the display below; ScreenOf relies on it for its centre of 540, 960.
    Engine::Device::SetScreenSize(1080, 1920);
    Engine::Input::Reset();
    Loom::RegisterUiComponents();
    Marigold::RegisterHomeComponents();
    Engine::RenderAssets::SetSpriteLoader(KitSprite);
    server.Get("/config", [this](const httplib::Request&, httplib::Response& res) {
      // Guards the reply against a test that changes it while the server is answering.
      std::lock_guard lock(mutex);
      res.set_content(reply, "application/json");
    });
    auto settings = Engine::Settings::Root();
    // A merge patch replaces only the keys it names, so the other settings stay as loaded. The
    // server's address is known only at run time, hence the patch here, ahead of Boot.
    settings.merge_patch(
        {{"stand_ins", {{"pellard", {{"remote_config", {{"url", server.Url("/config")}, {"fetch_delay", 0.0}}}}}}},
         {"support", {{"mail", "help@example.test"}, {"web_host", "https://www.example.test"}}}});
    Engine::Settings::OverrideForTests(settings);
    display = Engine::Display::Open({.offscreen = true, .width = 1080, .height = 1920});
    ui = std::make_unique<Engine::UiSystem>(display.get());
    Boot();
  }
  void TearDown() override {
    // The screens close while the UI system still exists. The loader, settings and SDK state
    // outlive the fixture, so they are put back for the next test.
    Shutdown();
    ui.reset();
    Engine::Input::Reset();
    Engine::RenderAssets::SetSpriteLoader(nullptr);
    Third::ThirdSDK::ResetForTests();
    Engine::Settings::Reload();
  }

  // The application object with its UI kit, the catalogue and the game's screens.
  void Boot(int catalogueRows = 12) {
    BuildUiRoot();
    Loom::App::SetKitMakers({.ui = &Loom::UIKit::Maker(), .mail = &Loom::MailKit::Maker()});
    // No launch procedure, so the test chooses when a screen opens.
    Loom::App::SetLaunchProcedure(std::nullopt);
    Loom::App::SetStartUpLogger(logs.Get());
    appNode = Engine::Node::Create("App");
    appNode->AddComponent<Loom::App>("Marigold");
    // App::UI() comes from the component added just above, and the source has to be set before a
    // view is opened.
    Loom::App::UI()->SetTemplateSource(std::make_shared<TestSupport::AssetTemplates>());
    rt.Step();
    Marigold::PlayerDataManager::Instance().Initialize();
    ASSERT_TRUE(Marigold::ConfigManager::Instance().InitMainlineConfig(Catalogue(catalogueRows)));
    Marigold::InstallGameScreens();
    // Comes after InstallGameScreens so that the recorder is the one left in place.
    Marigold::IHomeScreens::Install(&screens);
    // ServeLayout reads the record back by this type, so it is registered before the first fetch.
    Third::ThirdSDK::RegisterRemoteConfig<Marigold::MainViewConfig>();
  }
  void Shutdown() {
    // The kit may be null when Boot did not get that far.
    if (Loom::App::UI()) Loom::App::UI()->CloseAll();
    rt.Step();
    // The recorder is a member of the fixture, so the global pointer to it is withdrawn before it
    // can dangle.
    Marigold::IHomeScreens::Install(nullptr);
    Marigold::IGameFlow::Install(nullptr);
    Marigold::GamePlayManager::Instance().SetScreens(nullptr);
    appNode.reset();
    uiRoot.reset();
    rt.Step();
    Loom::App::SetStartUpLogger(nullptr);
  }
  // A new process on the same data folder.
  void Restart() {
    Shutdown();
    ui.reset();
    // Written out before the runtime restarts, so that the new run finds what the old one stored.
    Engine::Prefs::Save();
    rt.Restart();
    ui = std::make_unique<Engine::UiSystem>(display.get());
    Boot();
  }

  // Rows count from 1, so level 9 is row index 8 with the id "10009_level". Zero rows give an
  // empty array.
  static std::string Catalogue(int rows) {
    nlohmann::json list = nlohmann::json::array();
    for (int i = 1; i <= rows; ++i) list.push_back({std::to_string(10000 + i) + "_level", "1", "1", ""});
    return list.dump();
  }

  // Serves the layout and fetches it, as the first fetch of a run does.
  void ServeLayout(int type) {
    {
      // The block ends before the fetch starts: the server's handler takes the same mutex and
      // would wait for ever if it were still held.
      std::lock_guard lock(mutex);
      reply = nlohmann::json{{"mian_view_config", {{"type", type}, {"enable", true}}}}.dump();
    }
    // Empty until the fetch ends, so a failed fetch stops the wait just as a successful one does.
    std::optional<bool> fetched;
    int token = Third::RemoteConfigManager::OnFetchCompleted.AddListener([&](bool success) { fetched = success; });
    Third::RemoteConfigManager::Init(nullptr, Third::RemoteConfigManager::DefaultUpdateHours, false);
    // The limit is in real time because the reply comes over a real socket, while rt.Step moves
    // the game's frames on.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!fetched && std::chrono::steady_clock::now() < deadline) {
      rt.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The listener holds a reference to a local, so it is removed before the assertions, which may
    // return early.
    Third::RemoteConfigManager::OnFetchCompleted.RemoveListener(token);
    // An empty value, meaning the wait ran out, fails here as well.
    ASSERT_EQ(fetched, true);
    ASSERT_EQ(Third::ThirdSDK::GetRemoteConfig<Marigold::MainViewConfig>("mian_view_config")->type, type);
  }

  // A node of the settings panel ("root/img_bg/...") or of the home screen.
  Engine::Node* Find(const std::string& path) const {
    // Settings paths are looked up in the panel only while it is open; otherwise the search goes
    // to the home screen. Null means that no such view is open or that it has no such node.
    auto* settings = Loom::App::UI()->GetUI<Marigold::SettingView>();
    if (settings && path.rfind("root/img_bg", 0) == 0) return settings->FindChild(path);
    auto* home = Loom::App::UI()->GetUI<Marigold::MainView>();
    return home ? home->FindChild(path) : nullptr;
  }
  // A missing node counts as not shown, so a false result does not prove that the path exists.
  bool Shown(const std::string& path) const {
    Engine::Node* node = Find(path);
    return node && node->ActiveInHierarchy();
  }
  // The marker tells a missing node or text component from a text that is empty.
  std::string TextAt(const std::string& path) const {
    Engine::Node* node = Find(path);
    auto* text = node ? node->GetComponent<Engine::Text>() : nullptr;
    return text ? text->GetText() : "<none>";
  }
  Engine::Vec2 ScreenOf(Engine::Node* node) const {
    Engine::Vec3 c[4];
    node->Rect().GetWorldCorners(c);
    // Corners 0 and 2 lie opposite each other, so their average is the middle whatever the pivot.
    Engine::Vec3 mid{(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2, (c[0].z + c[2].z) / 2};
    Engine::Vec3 local = canvasNode->Rect().InverseTransformPoint(mid);
    // The canvas has its origin at the screen's centre, one unit to a pixel: local (-390, 740)
    // becomes (150, 1700).
    return {540 + local.x, 960 + local.y};
  }
  void Tap(Engine::Vec2 at) {
    Engine::Input::InjectPointerDown(0, at);
    // Press and release fall in separate frames, so that the input system sees both.
    rt.Step();
    Engine::Input::InjectPointerUp(0, at);
    rt.Step(2);
  }
  void TapNode(const std::string& path) {
    Engine::Node* node = Find(path);
    ASSERT_NE(node, nullptr) << path;
    // The tap goes to a screen position, so with a hidden node it would land on whatever else lies
    // there. A failed assertion leaves only this helper, not the calling test.
    ASSERT_TRUE(node->ActiveInHierarchy()) << path;
    Tap(ScreenOf(node));
  }
  static std::string Translate(const char* key) { return Loom::App::Lingo()->Translate(key); }

  // Declared first and so destroyed last, after the nodes and the display.
  TestSupport::TestRuntime rt;
  TestSupport::LoopbackServer server;
  TestSupport::LogCapture logs;
  RecordingScreens screens;
  std::unique_ptr<Engine::Display> display;
  // Uses the display by raw pointer, so it is declared after it and goes first.
  std::unique_ptr<Engine::UiSystem> ui;
  Engine::NodePtr uiRoot, appNode;
  // Not owned: it points into the tree under uiRoot, and each Boot sets it anew.
  Engine::Node* canvasNode = nullptr;
  std::mutex mutex;
  std::string reply = "{}";

 private:
  void BuildUiRoot() {
    uiRoot = Engine::Node::Create("UIRoot");
    Engine::NodePtr cameraNode = Engine::Node::Create("UICamera", uiRoot.get());
    auto* camera = cameraNode->AddComponent<Engine::Camera>();
    Engine::NodePtr canvas = Engine::Node::Create("Root", uiRoot.get());
    canvasNode = canvas.get();
    canvas->AddComponent<Engine::Canvas>()->SetWorldCamera(camera);
    canvas->AddComponent<Engine::CanvasScaler>();
    canvas->AddComponent<Engine::GraphicRaycaster>();
  }
};

}  // namespace HomeTest
