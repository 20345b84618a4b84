// The game's start from the real root template: the launcher loads the default package (read from
// assets/ in editor-simulate mode), the root object starts the services and the entry procedure
// hands over to the first level or the home screen. The game is installed as the executable
// installs it; the level controller's screens and services are this test's, the home view is read
// from the UI kit, and music is heard through the audio kit's clip loader.
#include <algorithm>
#include <any>
#include <chrono>
#include <string>
#include <thread>
#include <typeindex>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "framework/core/App.h"
#include "framework/core/AudioKit.h"
#include "framework/core/BuzzVibrationMgr.h"
#include "framework/core/EventKit.h"
#include "framework/res/GameSetting.h"
#include "framework/ui/UIKit.h"
#include "framework/ui/UtilityUIButton.h"
#include "game/data/ConfigManager.h"
#include "game/data/Define.h"
#include "game/data/GameFlow.h"
#include "game/flow/InstallGame.h"
#include "game/flow/ProcedureGameEntry.h"
#include "game/flow/ProcedureGamePlay.h"
#include "game/flow/ProcedureMainPlay.h"
#include "game/flow/Root.h"
#include "game/home/LoadingView.h"
#include "game/home/SmallPopups.h"
#include "game/home/MainView.h"
#include "game/home/RateModel.h"
#include "game/home/RoomHandler.h"
#include "features/room/RoomConfigMgr.h"
#include "features/room/RoomMgr.h"
#include "game/play/GamePlayManager.h"
#include "services/remote/ContentConfigs.h"
#include "platform/core/Device.h"
#include "platform/core/Node.h"
#include "platform/core/Paths.h"
#include "platform/core/Runtime.h"
#include "platform/core/Settings.h"
#include "platform/sdk/Haptics.h"
#include "platform/ui/UiSystem.h"
#include "services/hub/ThirdSDK.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestRuntime.h"

namespace {

using Loom::App;
using Marigold::GamePlayManager;
using Marigold::GameplayParam;
using Marigold::ProcedureGameEntry;
using Marigold::ProcedureGamePlay;
using Marigold::ProcedureMainPlay;
using Marigold::Root;
namespace AudioPath = Marigold::AudioPath;

// Two levels, a and b, counted from 1: level 1 requests ArtPackage_a and level 2 requests
// ArtPackage_b. Tests recognise this catalogue by those package names.
constexpr const char* kCatalogue = R"([["a","1","1",""],["b","1","1",""]])";

// LevelFakes needs only a reference to the fixture, and the fixture holds a LevelFakes by value.
// The two methods that use fixture members are therefore defined after both classes.
class GameStartTest;

// The level controller's screens and services: a level start is its package request, a dispose the
// close of the play screen (held back while `holdClose` is set).
class LevelFakes : public Marigold::HeadlessPlayScreens, public Marigold::IPlayServices {
 public:
  // Runs while the fixture is still being constructed, so it may only bind the reference and not
  // use the test.
  explicit LevelFakes(GameStartTest& test) : t(test) {}
  void OpenLoadingView() override {}
  void SetLoadingProgress(float) override {}
  void CloseLoadingView() override {}
  Marigold::IGameScreen* OpenGameView() override { return nullptr; }
  void CloseGameView(std::function<void()> callback) override;
  void OpenGameFailedPopup() override {}
  void OpenToastPopup(const std::string&) override {}
  // The callbacks passed in are dropped, so a package never finishes loading and a started level
  // stays at its request.
  void StartDownload(const std::string& package, const std::string&, std::optional<std::string>,
                     Loom::EDownloadTaskPriority, Loom::PackageCallback, Loom::PackageCallback,
                     Loom::PackageProgressCallback, bool) override;
  void ResumeDownload() override {}
  std::optional<std::string> LoadPatchTable(const Marigold::LevelConfigData&) override { return std::nullopt; }
  void UnloadPackage(const std::string&) override {}
  void CreatePatchTemplatePool() override {}
  void Track(const std::string&, const Third::Params&) override {}
  int MaxHp() override { return 5; }
  int MainViewType() override { return 1; }
  void LevelStart(const Marigold::LevelConfigData&, bool, bool) override {}
  void EarnVirtualCurrency(const std::string&, int, const Marigold::LevelConfigData*) override {}
  void LevelPause(bool) override {}
  void SetLevelStartPatchNumber(int) override {}
  void SpendVirtualCurrency(const Marigold::LevelConfigData*) override {}
  void ShowRewardAd(const std::string&, std::function<void()>, std::function<void(const std::string&)>,
                    std::function<void()>) override {}

  // Set by a test to keep the level's leave pending; the callback then waits in heldClose until
  // the test calls it.
  bool holdClose = false;
  std::function<void()> heldClose;

 private:
  GameStartTest& t;
};

// Brings up the whole game for a test. Tests first queue stored values and hooks, then call
// StartGame, which installs the game and steps frames until the entry procedure has handed over.
// What happened on the way is recorded in the members below, partly by LevelFakes, and is compared
// afterwards.
class GameStartTest : public ::testing::Test {
 protected:
  // Prepares only the surroundings; the game itself does not exist until StartGame, which lets a
  // test add stored values first.
  void SetUp() override {
    Third::ThirdSDK::ResetForTests();
    Engine::Device::ResetForTests();
    Engine::Settings::OverrideForTests(nlohmann::json::parse(R"({"stand_ins": {
        "pellard": {"dependency_delay": 0.2}, "orrin": {"init_delay": 0.5, "load_latency": 1.0},
        "corvane": {"bid_delay": 0.3}, "quill": {"init_delay": 0.1}}})"));
    // Both content hosts point at the loopback address, so a start in this fixture does not reach
    // an outside server. The built-in catalogue is declared as generation 12, lower than the 20
    // that CacheCatalogue stores.
    builtin.Write("Resources/GameSetting.json", R"({
        "builtinPackageList": [{"packageName": "DefaultPackage", "playMode": 0, "generation": "1", "vantryVersion": "1"}],
        "defaultPackageName": "DefaultPackage",
        "cdnUrl": "http://127.0.0.1:1", "cdnUrlFallback": "http://127.0.0.1:1",
        "builtinInfo": [{"key": "MainlineGeneration", "value": "12"}]})");
    // The path must be set before the reload, which reads GameSetting.json from it.
    Engine::Paths::SetBuiltinPath(builtin.Path());
    Loom::GameSettingData::Reload();
    Engine::RegisterUiComponents();
  }

  // The game goes first, while the fakes are still installed, because tearing down the procedures
  // can still call CloseGameView. Only then are the shared instances reset.
  void TearDown() override {
    // appNode is empty when a test ended before StartGame installed the game.
    if (appNode && !appNode->IsDestroyed()) {
      Engine::Destroy(appNode.get());
      // One more frame lets the destruction take effect before the services it may touch are
      // reset.
      runtime.Step();
    }
    RevadadIvi::Room::RoomMgr::Instance().ResetForTests();
    RevadadIvi::Room::RoomConfigMgr::Instance().ResetForTests();
    // The loader captures this test, and the level controller points at its `fakes` member. Both
    // references must be gone before the fixture is destroyed.
    Loom::AudioKit::SetClipLoader(nullptr);
    Level().SetScreens(nullptr);
    Level().SetServices(nullptr);
    Marigold::IGameFlow::Install(nullptr);
    App::SetStartUpLogger(nullptr);
    App::SetLaunchProcedure(std::nullopt);
    App::SetKitMakers({});
    Third::ThirdSDK::ResetForTests();
    Engine::Settings::Reload();
    // Cleared before the reload, so that the game settings are no longer read from the temporary
    // folder.
    Engine::Paths::SetBuiltinPath({});
    Loom::GameSettingData::Reload();
  }

  static Marigold::GamePlayManager& Level() { return Marigold::GamePlayManager::Instance(); }
  // Usable only after StartGame, since App::UI() does not exist before the game is installed.
  static bool HomeOpen() { return App::UI()->GetUI<Marigold::MainView>() != nullptr; }

  // A player with a stored state: values go into the preference store before the start.
  void Store(const std::string& key, int value) { storedInts.emplace_back(key, value); }
  // The catalogue of generation 20 in the cache folder, so the load needs no network.
  void CacheCatalogue() {
    // The number in the file name and the stored generation must agree. StalledHostTest stores 13
    // without such a file, and that is what forces a download.
    runtime.DataDir().Write("Config/Mainline_20.json", kCatalogue);
    storedStrings.emplace_back(Marigold::Define::LocalStorage::MAINLINECONFIGGENERATION, "20");
  }

  // Starts the application object and runs frames until the entry procedure has handed over.
  void StartGame() {
    // Installing comes first because the local storage, audio and event kits used below belong to
    // the installed application. Everything before the loop happens ahead of the first frame, so
    // the start already sees the stored values.
    appNode = Marigold::InstallGame({.logger = logs.Get()});
    Level().SetScreens(&fakes);
    // The controller takes a shared pointer, but the fixture owns `fakes`; the empty deleter keeps
    // the controller from destroying a member.
    Level().SetServices(std::shared_ptr<Marigold::IPlayServices>(&fakes, [](auto*) {}));
    for (const auto& [key, value] : storedInts) App::LocalStorage()->SetData(key, value);
    for (const auto& [key, value] : storedStrings) App::LocalStorage()->SetData(key, value);
    // The last chance to change a kit's state before the start procedure runs, used for muting the
    // music.
    if (beforeFirstFrame) beforeFirstFrame();
    // Records each requested path and returns no clip. The tests therefore compare load requests,
    // click sounds included, and not audible playback.
    Loom::AudioKit::SetClipLoader([this](const std::string& path, const std::string&, const std::string&) {
      music.push_back(path);
      return nullptr;
    });
    App::Event()->AddEvent(Marigold::Define::Event::GATEWAYLOADCONFIG, Loom::EventDelegate<>([this] {
                             ++gatewayLoadEvents;
                             // The flag is sampled inside the event, which shows whether it was
                             // already set when listeners were told.
                             flagAtGatewayEvent = Marigold::ConfigManager::Instance().IsFirstConfigLoaded;
                           }));
    // Bounded at 3000 frames, so a start that hangs fails the assertion below. The 1 ms sleep
    // gives work outside the frame loop, such as requests to a loopback server, real time to
    // progress.
    for (int i = 0; i < 3000 && !HandedOver(); ++i) {
      runtime.Step();
      if (eachFrame) eachFrame();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // On failure this leaves StartGame only, and the calling test carries on.
    ASSERT_TRUE(HandedOver());
    runtime.Step();  // the splash goes at the end of the frame
  }

  // Switches and runs frames until the home view, if it was closing, has gone.
  template <class T>
  void SwitchTo(Loom::ObjectArray args = {}) {
    // The arguments are moved into the new procedure. If the home view is not closing, the loop
    // ends at once and just the final frame runs.
    App::ChangeProcedure<T>(std::move(args));
    for (int i = 0; i < 600 && App::UI()->IsClosing(typeid(Marigold::MainView)); ++i) runtime.Step();
    runtime.Step();
  }

  bool HandedOver() const {
    // The check for a procedure kit comes first because Current dereferences it, and the kit can
    // be missing in the first frames.
    return App::Procedure() && (Current() == typeid(ProcedureMainPlay) || Current() == typeid(ProcedureGamePlay));
  }
  // Before a state has been entered this gives typeid(void), which equals no procedure's type.
  static std::type_index Current() { return App::Procedure()->GetCurrStateType().value_or(typeid(void)); }
  Engine::Node* Find(const std::string& path) { return runtime.Runtime().FindNode(path); }
  int Plays(const std::string& path) const { return static_cast<int>(std::count(music.begin(), music.end(), path)); }
  // Gives the first line that contains the text, or -1 if there is none. As -1 is lower than every
  // real index, an order check means something only when the earlier line is known to exist.
  int LogIndex(std::string_view text) const {
    const auto& lines = logs.Lines();
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i].text.find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
  }

  TestSupport::TempDir builtin;
  TestSupport::TestRuntime runtime;
  TestSupport::LogCapture logs;
  // Owned by the test; TearDown destroys the node explicitly, while the other members are still
  // alive.
  Engine::NodePtr appNode;
  // Filled by Store before the start and written to the local storage in StartGame, once that
  // storage exists.
  std::vector<std::pair<std::string, int>> storedInts;
  std::vector<std::pair<std::string, std::string>> storedStrings;
  std::function<void()> beforeFirstFrame;
  // Runs after each frame of the start, to catch views that have come and gone by the time
  // StartGame returns.
  std::function<void()> eachFrame;
  // What the level controller asked of LevelFakes, in order: package starts and closes of the play
  // screen.
  std::vector<std::string> calls;
  std::vector<std::string> music;
  // Like levelEnteredFrom and initializedAtStart, this is captured during the package request,
  // because the state has moved on when StartGame returns.
  bool splashAtStart = false;
  std::type_index levelEnteredFrom = typeid(void);
  int gatewayLoadEvents = 0;
  bool flagAtGatewayEvent = false;
  bool initializedAtStart = false;
  LevelFakes fakes{*this};
  // LevelFakes writes to protected members although it is not derived from the fixture.
  friend class LevelFakes;
};

void LevelFakes::StartDownload(const std::string& package, const std::string&, std::optional<std::string>,
                               Loom::EDownloadTaskPriority, Loom::PackageCallback, Loom::PackageCallback,
                               Loom::PackageProgressCallback, bool) {
  t.calls.push_back("start " + package);
  // These snapshots describe the moment the level starts: whether the level manager was ready,
  // which procedure came before, and whether the splash was still there.
  t.initializedAtStart = GamePlayManager::Instance().IsInited();
  t.levelEnteredFrom = App::Procedure()->GetPrevStateType().value_or(typeid(void));
  t.splashAtStart = t.Find(ProcedureGameEntry::kSplashPath) != nullptr;
}

// Without holdClose the callback runs inside this call, so a procedure change that waits for it
// completes at once. With holdClose the level procedure stays current until the test runs
// heldClose.
void LevelFakes::CloseGameView(std::function<void()> callback) {
  t.calls.push_back("close play screen");
  if (holdClose)
    heldClose = std::move(callback);
  else if (callback)
    callback();  // empty when the machine is torn down
}

// No level is stored, which marks the player as new; the start then skips the home screen.
TEST_F(GameStartTest, ANewPlayerGoesStraightIntoTheFirstLevel) {
  CacheCatalogue();
  StartGame();

  // The root object and its scene objects.
  Engine::Node* root = Find("Root(Clone)");
  ASSERT_NE(root, nullptr);
  EXPECT_NE(root->GetComponent<Root>(), nullptr);
  // The root must live in the persistent scene so that it is not lost with an ordinary one.
  EXPECT_EQ(root->OwningScene(), &runtime.Runtime().PersistentScene());
  ASSERT_NE(App::UI()->GetUIRoot(), nullptr);
  EXPECT_EQ(App::UI()->GetUIRoot(), Find("UIRoot/Root"));
  EXPECT_NE(App::UI()->GetUICamera(), nullptr);
  // Together with splashAtStart below, this shows that the splash covers the screen until the
  // level has started and is then removed.
  EXPECT_EQ(Find(ProcedureGameEntry::kSplashPath), nullptr);

  // Start-up order: the framework's procedure, then the entry, then the level.
  EXPECT_EQ(levelEnteredFrom, std::type_index(typeid(ProcedureGameEntry)));
  EXPECT_EQ(Current(), std::type_index(typeid(ProcedureGamePlay)));
  // Exactly one entry: the level is requested once, and no play screen is closed on the way.
  EXPECT_EQ(calls, (std::vector<std::string>{"start ArtPackage_a"}));
  EXPECT_TRUE(initializedAtStart);
  EXPECT_FALSE(HomeOpen());
  EXPECT_TRUE(splashAtStart);
  EXPECT_FALSE(App::GetData<bool>(Marigold::Define::Const::ISCHECKMODE));

  // The services and the entry's steps.
  EXPECT_GE(LogIndex(Root::kThirdSDKInitLog), 0);
  EXPECT_EQ(logs.Count('I', "LogEvent eventName = qv_clickstart"), 1);
  const int track = LogIndex("LogEvent eventName = qv_clickstart");
  ASSERT_GE(track, 0);
  EXPECT_NE(logs.Lines()[track].text.find("level"), std::string::npos) << logs.Lines()[track].text;
  // The message for the beginning of the config load has to precede the one that reports its
  // duration.
  EXPECT_LT(LogIndex("[Config] 初始化加载配置表"), LogIndex("加载主线配置耗时："));
  EXPECT_EQ(gatewayLoadEvents, 1);
  EXPECT_TRUE(flagAtGatewayEvent);
  EXPECT_TRUE(Engine::Device::KeepAwake());
  // The entry procedure requests the home music first, and the level then replaces it with its
  // own.
  EXPECT_EQ(music, (std::vector<std::string>{AudioPath::MAIN_BGM, AudioPath::GAME_BGM}));
  // Screen tracking is on.
  App::Event()->DispatchEvent<std::string>("UISHOWTOP", "HomeView");
  EXPECT_EQ(logs.Count('I', "LogEvent eventName = open_HomeView"), 1);
}

// A content host that accepts the catalogue request and never answers.
class StalledHostTest : public GameStartTest {
 protected:
  // The base SetUp has already written settings with unreachable hosts. The file is written again
  // with this host's address, and the reload makes the game use it.
  void SetUp() override {
    GameStartTest::SetUp();
    // The delay of 3600 is far longer than the catalogue deadline, so the answer never arrives
    // within a test.
    host.Delay(std::string("/Bundles/") + Engine::Device::PlatformName + "/Mainline.json", 3600);
    builtin.Write("Resources/GameSetting.json", R"({
        "builtinPackageList": [{"packageName": "DefaultPackage", "playMode": 0, "generation": "1", "vantryVersion": "1"}],
        "defaultPackageName": "DefaultPackage", "cdnUrl": ")" +
                                                    host.BaseUrl() + R"(", "cdnUrlFallback": ")" + host.BaseUrl() +
                                                    R"(",
        "builtinInfo": [{"key": "MainlineGeneration", "value": "12"}]})");
    Loom::GameSettingData::Reload();
    // Generation 13 is neither built in nor cached: it must come from the host.
    storedStrings.emplace_back(Marigold::Define::LocalStorage::MAINLINECONFIGGENERATION, "13");
    // Both views are short-lived, so they are noted as they appear. App::UI() is checked first
    // because it can be empty in early frames.
    eachFrame = [this] {
      if (App::UI() && App::UI()->GetUI<Marigold::LoadingView>()) loadingViewSeen = true;
      if (App::UI() && App::UI()->GetUI<Marigold::ToastPopup>()) toastSeen = true;
    };
  }
  void TearDown() override {
    // The stalled request is ended before the game that issued it is taken down.
    host.Stop();
    GameStartTest::TearDown();
  }
  TestSupport::LoopbackServer host;
  bool loadingViewSeen = false, toastSeen = false;
};

TEST_F(StalledHostTest, StartUpWaitsOnTheLoadingViewThenGoesOnWithTheBuiltInCatalogue) {
  StartGame();
  // The fallback address is the same host, so a single count also shows that the timeout did not
  // lead to a second request.
  EXPECT_EQ(host.CountOf(std::string("/Bundles/") + Engine::Device::PlatformName + "/Mainline.json"), 1u);
  EXPECT_TRUE(loadingViewSeen);
  EXPECT_EQ(App::UI()->GetUI<Marigold::LoadingView>(), nullptr) << "closed before the level";
  EXPECT_EQ(logs.Count('E', "配置表远端下载超时"), 1);
  EXPECT_EQ(logs.Count('W', "使用包内的配置表"), 1);
  EXPECT_FALSE(Marigold::ConfigManager::Instance().GetMainlineDB().empty());
  ASSERT_EQ(calls.size(), 1u);
  // rfind with position 0 is a starts-with test. The built-in catalogue's first level is not fixed
  // here, so only the prefix is compared.
  EXPECT_EQ(calls[0].rfind("start ArtPackage_", 0), 0u) << "a new player's first level";
  // The start must wait out the whole deadline, but may take less than 5 seconds beyond it.
  EXPECT_GE(runtime.Runtime().UnscaledTime(), Marigold::ConfigManager::kDownloadDeadlineSeconds);
  EXPECT_LT(runtime.Runtime().UnscaledTime(), Marigold::ConfigManager::kDownloadDeadlineSeconds + 5);
}

TEST_F(StalledHostTest, TheLastCachedCatalogueIsPreferredToTheBuiltInOne) {
  // Generation 9 is older than both the requested 13 and the built-in 12. It is still chosen once
  // the download times out, because a cached catalogue comes before the built-in one whatever its
  // number.
  runtime.DataDir().Write("Config/Mainline_9.json", kCatalogue);
  StartGame();
  EXPECT_EQ(logs.Count('W', "使用本地缓存的配置表: Mainline_9.json"), 1);
  EXPECT_EQ(calls, (std::vector<std::string>{"start ArtPackage_a"}));
}

TEST_F(StalledHostTest, WithNoCatalogueAtAllTheNetworkMessageShowsAndTheLoadIsTriedAgain) {
  // Leaves out builtinInfo, so no built-in catalogue is declared, and nothing is cached either.
  // The load has nothing to fall back on when the download times out.
  builtin.Write("Resources/GameSetting.json", R"({
      "builtinPackageList": [{"packageName": "DefaultPackage", "playMode": 0, "generation": "1", "vantryVersion": "1"}],
      "defaultPackageName": "DefaultPackage", "cdnUrl": ")" +
                                                  host.BaseUrl() + R"("})");
  Loom::GameSettingData::Reload();
  StartGame();
  EXPECT_TRUE(toastSeen) << "the network message";
  EXPECT_EQ(logs.Count('E', "配置表远端下载超时"), 2) << "one try, then one retry";
  EXPECT_EQ(host.CountOf(std::string("/Bundles/") + Engine::Device::PlatformName + "/Mainline.json"), 1u)
      << "the retry waits on the transfer that is still running";
  EXPECT_TRUE(loadingViewSeen);
}

TEST_F(GameStartTest, AReturningPlayerComesHomeWithAnEmptyArgumentArray) {
  // Level 5 marks a returning player. The catalogue's two rows do not matter here, because no
  // level is started.
  Store(Marigold::Define::LocalStorage::CURRMAINLINELEVEL, 5);
  CacheCatalogue();
  StartGame();

  EXPECT_EQ(Current(), std::type_index(typeid(ProcedureMainPlay)));
  EXPECT_TRUE(calls.empty());
  EXPECT_TRUE(HomeOpen());
  EXPECT_EQ(logs.Count('I', "qv_clickstart"), 0);
  EXPECT_EQ(Find(ProcedureGameEntry::kSplashPath), nullptr);
  // The entry's home music, then the home procedure's own.
  EXPECT_EQ(Plays(AudioPath::MAIN_BGM), 2);
}

TEST_F(GameStartTest, MutedMusicStaysOffOnEntryButReturningHomeStartsIt) {
  // Runs inside StartGame after the install, as App::Audio() does not exist earlier, and before
  // the entry procedure could ask for music.
  beforeFirstFrame = [] { App::Audio()->SetBGMMute(true); };
  CacheCatalogue();
  StartGame();
  EXPECT_EQ(Current(), std::type_index(typeid(ProcedureGamePlay)));
  // Neither the entry's home music nor the level's own may be requested while muted.
  EXPECT_TRUE(music.empty());

  // No frame is stepped before the check. The fake close calls back immediately, so the home
  // procedure is entered, and asks for its music, within this call.
  App::ChangeProcedure<ProcedureMainPlay>();
  EXPECT_EQ(music, std::vector<std::string>{AudioPath::MAIN_BGM});
}

// The gateway record's key follows the stored server environment (0: not stored).
struct GatewayCase {
  int mode;
  const char* key;
};
class GatewayKeyTest : public GameStartTest, public ::testing::WithParamInterface<GatewayCase> {};

TEST_P(GatewayKeyTest, TheDefaultsAreRegisteredUnderTheirKeys) {
  // Mode 0 stores nothing, which exercises the default; it must end in release_gateway.
  if (GetParam().mode) Store(Marigold::GatewayConfig::GatewayModeKey, GetParam().mode);
  CacheCatalogue();
  StartGame();
  // Checks absence as well as presence: with mode 2, qa_gateway must be registered and the release
  // and debug keys must not be.
  for (const char* key : {"release_gateway", "qa_gateway", "debug_gateway"})
    EXPECT_EQ(Third::ThirdSDK::GetRemoteConfigRaw(key).has_value(), std::string(key) == GetParam().key) << key;
  // These records do not depend on the mode and must exist in each case.
  for (const char* key : {"cdn", "rating_config", "gameplay_config", "mian_view_config", "custom_event",
                          "custom_revenue", "event_channel", "ab_status_config_v2"})
    EXPECT_TRUE(Third::ThirdSDK::GetRemoteConfigRaw(key).has_value()) << key;
}

INSTANTIATE_TEST_SUITE_P(Modes, GatewayKeyTest,
                         ::testing::Values(GatewayCase{0, "release_gateway"}, GatewayCase{2, "qa_gateway"},
                                           GatewayCase{3, "debug_gateway"}));

// The root starts the ad, rating, store-review, room and slider services after the outside SDKs;
// the room feature starts with the game's room handler.
TEST_F(GameStartTest, TheRootStartsTheRemainingServicesAfterTheOutsideSDKs) {
  Store(Marigold::Define::LocalStorage::CURRMAINLINELEVEL, 5);
  CacheCatalogue();
  StartGame();
  // StartGame returns as soon as the entry has handed over; services that start with a delay get
  // another second to finish.
  runtime.StepSeconds(1);

  EXPECT_TRUE(Third::ThirdSDK::GetRemoteConfigRaw("ad_config").has_value());
  EXPECT_TRUE(Third::ThirdSDK::GetRemoteConfigRaw("slider_game_config").has_value());
  const int sdks = LogIndex(Root::kThirdSDKInitLog);
  const int room = LogIndex("[Room Config]");
  // The cast gives null both for a missing handler and for one of another type.
  EXPECT_NE(std::dynamic_pointer_cast<Marigold::RoomHandler>(RevadadIvi::Room::RoomMgr::Instance().GetRoomHandler()),
            nullptr);
  // Proves that the first line exists. With sdks at 0 or more, sdks < room also proves the room
  // line, and the later comparisons against `room` can be relied on.
  ASSERT_GE(sdks, 0);
  EXPECT_LT(sdks, room);
  // The first start creates one rating record, and the next check shows that it has also been
  // written to the local storage.
  EXPECT_EQ(Marigold::RateModel::Instance().rateLocalDatas.size(), 1u);
  EXPECT_FALSE(App::LocalStorage()->GetData(Marigold::RateModel::RATE_LOCAL_DATA, std::string_view()).empty());
  EXPECT_LT(room, LogIndex("Android Rating初始化成功"));
  EXPECT_LT(room, LogIndex("[Config] 初始化加载配置表"));  // the entry procedure comes after the root's steps
  EXPECT_EQ(logs.Count('E', "Root: "), 0);
  EXPECT_EQ(Current(), std::type_index(typeid(ProcedureMainPlay)));
}

// ---- the level procedure ---------------------------------------------------------------------

TEST_F(GameStartTest, TheLevelProcedureStartsWhatItsParamNames) {
  Store(Marigold::Define::LocalStorage::CURRMAINLINELEVEL, 5);
  CacheCatalogue();
  StartGame();
  struct Case {
    const char* name;
    Loom::ObjectArray args;
    std::vector<std::string> calls;
    bool checkMode;
    std::type_index ends;
  };
  // Level 2 is the second row of the catalogue, hence ArtPackage_b. Check mode is switched on here
  // so that the later cases show it being turned off again.
  GameplayParam byIndex{.isCheckMode = true, .levelIdx = 2, .levelConfig = nullptr};
  GameplayParam none{};
  const std::vector<Case> cases = {
      {"by number", {std::any(byIndex)}, {"start ArtPackage_b"}, true, typeid(ProcedureGamePlay)},
      // No level: straight home through the level's leave, which disposes the level manager.
      {"no level", {std::any(none)}, {"close play screen"}, false, typeid(ProcedureMainPlay)},
      {"no param", {}, {"close play screen"}, false, typeid(ProcedureMainPlay)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from the home screen. The lists are cleared only afterwards, because
    // leaving the previous level records a close and entering home requests music.
    SwitchTo<ProcedureMainPlay>();
    calls.clear();
    music.clear();
    SwitchTo<ProcedureGamePlay>(c.args);
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(App::GetData<bool>(Marigold::Define::Const::ISCHECKMODE), c.checkMode);
    EXPECT_EQ(Current(), c.ends);
    EXPECT_EQ(HomeOpen(), c.ends == typeid(ProcedureMainPlay));
    // The level music is requested only when the procedure stays in the level; a case that returns
    // home never gets that far.
    EXPECT_EQ(Plays(AudioPath::GAME_BGM), c.ends == typeid(ProcedureGamePlay) ? 1 : 0);
  }
  // Only the case without arguments logs this. An empty GameplayParam is still a param, so "no
  // level" goes home without the error.
  EXPECT_EQ(logs.Count('E', "entered without a GameplayParam"), 1);
}

TEST_F(GameStartTest, LeavingClosesTheHomeViewAndWaitsForTheLevelToBeDisposed) {
  Store(Marigold::Define::LocalStorage::CURRMAINLINELEVEL, 5);
  CacheCatalogue();
  StartGame();
  ASSERT_TRUE(HomeOpen());

  GameplayParam second;
  second.levelIdx = 2;
  SwitchTo<ProcedureGamePlay>({std::any(second)});
  EXPECT_EQ(Current(), std::type_index(typeid(ProcedureGamePlay)));
  // SwitchTo has stepped frames until the closing animation, if there was one, was over.
  EXPECT_FALSE(HomeOpen());
  EXPECT_EQ(calls, std::vector<std::string>{"start ArtPackage_b"});

  fakes.holdClose = true;
  App::ChangeProcedure<ProcedureMainPlay>();
  ASSERT_TRUE(fakes.heldClose);
  // The change has been requested, but the level procedure remains current because its close
  // callback has not run yet.
  EXPECT_EQ(Current(), std::type_index(typeid(ProcedureGamePlay)));
  // Completes the pending change within this call, without another frame.
  fakes.heldClose();
  EXPECT_EQ(Current(), std::type_index(typeid(ProcedureMainPlay)));
  // Lets a close during TearDown run its callback directly again.
  fakes.holdClose = false;
}

// ---- button feedback -------------------------------------------------------------------------

TEST_F(GameStartTest, EveryWiredButtonClicksAndBuzzesAsItIsTold) {
  Store(Marigold::Define::LocalStorage::CURRMAINLINELEVEL, 5);
  CacheCatalogue();
  StartGame();
  using Loom::Utility::BtnSoundType;
  using Loom::Utility::BtnVibrationType;
  // What the haptics service plays for a light impact.
  Loom::BuzzVibrationMgr::Instance().Haptic(Loom::HapticKind::LightImpact);
  const auto lightImpact = Engine::Sdk::Haptics::Played().back();
  struct Case {
    BtnSoundType sound;
    BtnVibrationType vibration;
    int clicks;
    int buzzes;
  };
  // The four combinations show that sound and vibration are decided independently of each other.
  for (const Case& c : {Case{BtnSoundType::NormalClick, BtnVibrationType::LightImpact, 1, 1},
                        Case{BtnSoundType::NormalClick, BtnVibrationType::None, 1, 0},
                        Case{BtnSoundType::None, BtnVibrationType::LightImpact, 0, 1},
                        Case{BtnSoundType::None, BtnVibrationType::None, 0, 0}}) {
    music.clear();
    // The list of played haptics keeps growing, so each case counts only what was added after this
    // copy.
    const auto before = Engine::Sdk::Haptics::Played();
    // Invokes the hook that the game's start has wired, so no real button or click is needed.
    Loom::Utility::UIButton::BtnClickPreCallback.Invoke(c.sound, c.vibration);
    const auto after = Engine::Sdk::Haptics::Played();
    EXPECT_EQ(Plays(AudioPath::BTN_CLICK), c.clicks);
    ASSERT_EQ(after.size() - before.size(), static_cast<std::size_t>(c.buzzes));
    // Without a buzz the last entry would still be one from an earlier case.
    if (c.buzzes) {
      EXPECT_EQ(after.back(), lightImpact);
    }
  }
}

}  // namespace
