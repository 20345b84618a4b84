// The game's start from the real root template: the launcher loads the default package (read from
// assets/ in editor-simulate mode), the root object starts the services and the entry procedure
// hands over to the first level or the home screen. The level manager and the home view are
// watched through the procedures' hooks; music through the audio kit's clip loader.
#include <algorithm>
#include <any>
#include <chrono>
#include <stdexcept>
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
#include "framework/res/ProcedureGame.h"
#include "framework/res/ProcedureLauncher.h"
#include "framework/ui/UIKit.h"
#include "framework/ui/UtilityUIButton.h"
#include "game/data/ConfigManager.h"
#include "game/data/Define.h"
#include "game/flow/ProcedureGameEntry.h"
#include "game/flow/ProcedureGamePlay.h"
#include "game/flow/ProcedureMainPlay.h"
#include "game/flow/Root.h"
#include "services/remote/ContentConfigs.h"
#include "platform/core/Device.h"
#include "platform/core/Node.h"
#include "platform/core/Paths.h"
#include "platform/core/Runtime.h"
#include "platform/core/Settings.h"
#include "platform/sdk/Haptics.h"
#include "platform/ui/UiSystem.h"
#include "services/hub/ThirdSDK.h"
#include "tests/framework/core/LogCapture.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestRuntime.h"

namespace {

using Loom::App;
using Marigold::GameplayParam;
using Marigold::ProcedureGameEntry;
using Marigold::ProcedureGamePlay;
using Marigold::ProcedureMainPlay;
using Marigold::Root;
namespace AudioPath = Marigold::AudioPath;

constexpr const char* kCatalogue = R"([["a","1","1",""],["b","1","1",""]])";

class GameStartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Third::ThirdSDK::ResetForTests();
    Engine::Device::ResetForTests();
    ResetHooks();
    Engine::Settings::OverrideForTests(nlohmann::json::parse(R"({"stand_ins": {
        "pellard": {"dependency_delay": 0.2}, "orrin": {"init_delay": 0.5, "load_latency": 1.0},
        "corvane": {"bid_delay": 0.3}, "quill": {"init_delay": 0.1}}})"));
    builtin.Write("Resources/GameSetting.json", R"({
        "builtinPackageList": [{"packageName": "DefaultPackage", "playMode": 0, "generation": "1", "vantryVersion": "1"}],
        "defaultPackageName": "DefaultPackage",
        "cdnUrl": "http://127.0.0.1:1", "cdnUrlFallback": "http://127.0.0.1:1",
        "builtinInfo": [{"key": "MainlineGeneration", "value": "12"}]})");
    Engine::Paths::SetBuiltinPath(builtin.Path());
    Loom::GameSettingData::Reload();
    Engine::RegisterUiComponents();
    Root::RegisterComponentTypes();
    Loom::ProcedureLauncher::InstallInApp();
    Loom::UIKit::InstallInApp();
    App::SetStartUpLogger(logs.Get());

    ProcedureMainPlay::Views().open = [this](const Loom::ObjectArray& args) {
      calls.push_back("open home (" + std::to_string(args.size()) + ")");
    };
    auto& level = ProcedureGamePlay::Level();
    level.initialize = [this] {
      calls.push_back("initialize");
      levelEnteredFrom = App::Procedure()->GetPrevStateType().value_or(typeid(void));
    };
    level.startGame = [this](const Marigold::LevelConfigPtr& row) {
      calls.push_back("start " + row->assetId);
      splashAtStart = Find(ProcedureGameEntry::kSplashPath) != nullptr;
    };
    level.startGameByIndex = [this](int index) { calls.push_back("start #" + std::to_string(index)); };
    level.closeOverlays = [this] { calls.push_back("close overlays"); };
    level.dispose = [this](std::function<void()> done) {
      calls.push_back("dispose");
      if (done) done();  // empty when the machine is torn down
    };
  }

  void TearDown() override {
    if (appNode && !appNode->IsDestroyed()) {
      Engine::Destroy(appNode.get());
      runtime.Step();
    }
    Loom::AudioKit::SetClipLoader(nullptr);
    ResetHooks();
    App::SetStartUpLogger(nullptr);
    App::SetLaunchProcedure(std::nullopt);
    App::SetResKitHooks({});
    App::SetUIKitHooks({});
    Third::ThirdSDK::ResetForTests();
    Engine::Settings::Reload();
    Engine::Paths::SetBuiltinPath({});
    Loom::GameSettingData::Reload();
  }

  static void ResetHooks() {
    Root::Pending() = {};
    ProcedureMainPlay::Views() = {};
    ProcedureGamePlay::Level() = {};
  }

  // A player with a stored state: values go into the preference store before the start.
  void Store(const std::string& key, int value) { storedInts.emplace_back(key, value); }
  // The catalogue of generation 20 in the cache folder, so the load needs no network.
  void CacheCatalogue() {
    runtime.DataDir().Write("Config/Mainline_20.json", kCatalogue);
    storedStrings.emplace_back(Marigold::Define::LocalStorage::MAINLINECONFIGGENERATION, "20");
  }

  // Starts the application object and runs frames until the entry procedure has handed over.
  void StartGame() {
    appNode = Engine::Node::Create("App");
    appNode->AddComponent<App>("Marigold");
    for (const auto& [key, value] : storedInts) App::LocalStorage()->SetData(key, value);
    for (const auto& [key, value] : storedStrings) App::LocalStorage()->SetData(key, value);
    if (beforeFirstFrame) beforeFirstFrame();
    Loom::AudioKit::SetClipLoader([this](const std::string& path, const std::string&, const std::string&) {
      music.push_back(path);
      return nullptr;
    });
    App::Event()->AddEvent(Marigold::Define::Event::GATEWAYLOADCONFIG, Loom::EventDelegate<>([this] {
                             ++gatewayLoadEvents;
                             flagAtGatewayEvent = Marigold::ConfigManager::Instance().IsFirstConfigLoaded;
                           }));
    for (int i = 0; i < 3000 && !HandedOver(); ++i) {
      runtime.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(HandedOver());
    runtime.Step();  // the splash goes at the end of the frame
  }

  bool HandedOver() const {
    return App::Procedure() && (Current() == typeid(ProcedureMainPlay) || Current() == typeid(ProcedureGamePlay));
  }
  static std::type_index Current() { return App::Procedure()->GetCurrStateType().value_or(typeid(void)); }
  Engine::Node* Find(const std::string& path) { return runtime.Runtime().FindNode(path); }
  int Plays(const std::string& path) const { return static_cast<int>(std::count(music.begin(), music.end(), path)); }
  int LogIndex(std::string_view text) const {
    const auto& lines = logs.Lines();
    for (std::size_t i = 0; i < lines.size(); ++i)
      if (lines[i].text.find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
  }

  TestSupport::TempDir builtin;
  TestSupport::TestRuntime runtime;
  TestSupport::LogCapture logs;
  Engine::NodePtr appNode;
  std::vector<std::pair<std::string, int>> storedInts;
  std::vector<std::pair<std::string, std::string>> storedStrings;
  std::function<void()> beforeFirstFrame;
  std::vector<std::string> calls;
  std::vector<std::string> music;
  bool splashAtStart = false;
  std::type_index levelEnteredFrom = typeid(void);
  int gatewayLoadEvents = 0;
  bool flagAtGatewayEvent = false;
};

TEST_F(GameStartTest, ANewPlayerGoesStraightIntoTheFirstLevel) {
  CacheCatalogue();
  StartGame();

  // The root object and its scene objects.
  Engine::Node* root = Find("Root(Clone)");
  ASSERT_NE(root, nullptr);
  EXPECT_NE(root->GetComponent<Root>(), nullptr);
  EXPECT_EQ(root->OwningScene(), &runtime.Runtime().PersistentScene());
  ASSERT_NE(App::UI()->GetUIRoot(), nullptr);
  EXPECT_EQ(App::UI()->GetUIRoot(), Find("UIRoot/Root"));
  EXPECT_NE(App::UI()->GetUICamera(), nullptr);
  EXPECT_EQ(Find(ProcedureGameEntry::kSplashPath), nullptr);

  // Start-up order: the framework's procedure, then the entry, then the level.
  EXPECT_EQ(levelEnteredFrom, std::type_index(typeid(ProcedureGameEntry)));
  EXPECT_EQ(Current(), std::type_index(typeid(ProcedureGamePlay)));
  EXPECT_EQ(calls, (std::vector<std::string>{"initialize", "start a"}));
  EXPECT_TRUE(splashAtStart);
  EXPECT_FALSE(App::GetData<bool>(Marigold::Define::Const::ISCHECKMODE));

  // The services and the entry's steps.
  EXPECT_GE(LogIndex(Root::kThirdSDKInitLog), 0);
  EXPECT_EQ(logs.Count('I', "LogEvent eventName = qv_clickstart"), 1);
  const int track = LogIndex("LogEvent eventName = qv_clickstart");
  ASSERT_GE(track, 0);
  EXPECT_NE(logs.Lines()[track].text.find("level"), std::string::npos) << logs.Lines()[track].text;
  EXPECT_LT(LogIndex("[Config] 初始化加载配置表"), LogIndex("加载主线配置耗时："));
  EXPECT_EQ(gatewayLoadEvents, 1);
  EXPECT_TRUE(flagAtGatewayEvent);
  EXPECT_TRUE(Engine::Device::KeepAwake());
  EXPECT_EQ(music, (std::vector<std::string>{AudioPath::MAIN_BGM, AudioPath::GAME_BGM}));
  // Screen tracking is on.
  App::Event()->DispatchEvent<std::string>("UISHOWTOP", "HomeView");
  EXPECT_EQ(logs.Count('I', "LogEvent eventName = open_HomeView"), 1);
}

TEST_F(GameStartTest, AReturningPlayerComesHomeWithAnEmptyArgumentArray) {
  Store(Marigold::Define::LocalStorage::CURRMAINLINELEVEL, 5);
  CacheCatalogue();
  StartGame();

  EXPECT_EQ(Current(), std::type_index(typeid(ProcedureMainPlay)));
  EXPECT_EQ(calls, std::vector<std::string>{"open home (0)"});
  EXPECT_EQ(logs.Count('I', "qv_clickstart"), 0);
  EXPECT_EQ(Find(ProcedureGameEntry::kSplashPath), nullptr);
  // The entry's home music, then the home procedure's own.
  EXPECT_EQ(Plays(AudioPath::MAIN_BGM), 2);
}

TEST_F(GameStartTest, MutedMusicStaysOffOnEntryButReturningHomeStartsIt) {
  beforeFirstFrame = [] { App::Audio()->SetBGMMute(true); };
  CacheCatalogue();
  StartGame();
  EXPECT_EQ(Current(), std::type_index(typeid(ProcedureGamePlay)));
  EXPECT_TRUE(music.empty());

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
  if (GetParam().mode) Store(Marigold::GatewayConfig::GatewayModeKey, GetParam().mode);
  CacheCatalogue();
  StartGame();
  for (const char* key : {"release_gateway", "qa_gateway", "debug_gateway"})
    EXPECT_EQ(Third::ThirdSDK::GetRemoteConfigRaw(key).has_value(), std::string(key) == GetParam().key) << key;
  for (const char* key : {"cdn", "rating_config", "gameplay_config", "mian_view_config", "custom_event",
                          "custom_revenue", "event_channel", "ab_status_config_v2"})
    EXPECT_TRUE(Third::ThirdSDK::GetRemoteConfigRaw(key).has_value()) << key;
}

INSTANTIATE_TEST_SUITE_P(Modes, GatewayKeyTest,
                         ::testing::Values(GatewayCase{0, "release_gateway"}, GatewayCase{2, "qa_gateway"},
                                           GatewayCase{3, "debug_gateway"}));

// Services still to come run at their places; a failing one is logged and the rest still start.
TEST_F(GameStartTest, PendingServicesRunInOrderAndAFailureDoesNotStopTheStart) {
  auto& pending = Root::Pending();
  auto record = [this](const char* name) { return [this, name] { calls.push_back(name); }; };
  pending.registerAdConfig = record("ad_config");
  pending.roomMgr = [this] {
    calls.push_back(LogIndex(Root::kThirdSDKInitLog) >= 0 ? "RoomMgr after the SDKs" : "RoomMgr too early");
  };
  pending.rateModel = [] { throw std::runtime_error("no rating history"); };
  pending.androidRatingMgr = record("AndroidRatingMgr");
  pending.sliderGameMgr = [this] {
    // The services start inside the framework's procedure; the entry comes after them.
    calls.push_back(Current() == typeid(Loom::ProcedureGame) ? "SliderGameMgr" : "SliderGameMgr out of place");
  };
  Store(Marigold::Define::LocalStorage::CURRMAINLINELEVEL, 5);
  CacheCatalogue();
  StartGame();

  EXPECT_EQ(calls, (std::vector<std::string>{"ad_config", "RoomMgr after the SDKs", "AndroidRatingMgr", "SliderGameMgr",
                                             "open home (0)"}));
  EXPECT_EQ(logs.Count('E', "Root: RateModel failed: no rating history"), 1);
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
  GameplayParam byIndex{.isCheckMode = true, .levelIdx = 3, .levelConfig = nullptr};
  GameplayParam none{};
  const std::vector<Case> cases = {
      {"by number", {std::any(byIndex)}, {"initialize", "start #3"}, true, typeid(ProcedureGamePlay)},
      // No level: straight home through the level's leave, which disposes the level manager.
      {"no level", {std::any(none)}, {"initialize", "close overlays", "dispose", "open home (0)"}, false,
       typeid(ProcedureMainPlay)},
      {"no param", {}, {"initialize", "close overlays", "dispose", "open home (0)"}, false, typeid(ProcedureMainPlay)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    App::ChangeProcedure<ProcedureMainPlay>();
    calls.clear();
    music.clear();
    App::ChangeProcedure<ProcedureGamePlay>(c.args);
    EXPECT_EQ(calls, c.calls);
    EXPECT_EQ(App::GetData<bool>(Marigold::Define::Const::ISCHECKMODE), c.checkMode);
    EXPECT_EQ(Current(), c.ends);
    EXPECT_EQ(Plays(AudioPath::GAME_BGM), c.ends == typeid(ProcedureGamePlay) ? 1 : 0);
  }
  EXPECT_EQ(logs.Count('E', "entered without a GameplayParam"), 1);
}

TEST_F(GameStartTest, LeavingWaitsForTheLevelToBeDisposedAndForTheHomeViewToClose) {
  Store(Marigold::Define::LocalStorage::CURRMAINLINELEVEL, 5);
  CacheCatalogue();
  StartGame();
  std::function<void()> disposed, closed;
  ProcedureGamePlay::Level().dispose = [&](std::function<void()> done) { disposed = std::move(done); };
  ProcedureMainPlay::Views().close = [&](std::function<void()> done) { closed = std::move(done); };

  GameplayParam second;
  second.levelIdx = 2;
  App::ChangeProcedure<ProcedureGamePlay>({std::any(second)});
  ASSERT_TRUE(closed);
  EXPECT_EQ(Current(), std::type_index(typeid(ProcedureMainPlay)));
  closed();
  EXPECT_EQ(Current(), std::type_index(typeid(ProcedureGamePlay)));

  App::ChangeProcedure<ProcedureMainPlay>();
  ASSERT_TRUE(disposed);
  EXPECT_EQ(Current(), std::type_index(typeid(ProcedureGamePlay)));
  disposed();
  EXPECT_EQ(Current(), std::type_index(typeid(ProcedureMainPlay)));
  ResetHooks();  // they hold this test's locals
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
  for (const Case& c : {Case{BtnSoundType::NormalClick, BtnVibrationType::LightImpact, 1, 1},
                        Case{BtnSoundType::NormalClick, BtnVibrationType::None, 1, 0},
                        Case{BtnSoundType::None, BtnVibrationType::LightImpact, 0, 1},
                        Case{BtnSoundType::None, BtnVibrationType::None, 0, 0}}) {
    music.clear();
    const auto before = Engine::Sdk::Haptics::Played();
    Loom::Utility::UIButton::BtnClickPreCallback.Invoke(c.sound, c.vibration);
    const auto after = Engine::Sdk::Haptics::Played();
    EXPECT_EQ(Plays(AudioPath::BTN_CLICK), c.clicks);
    ASSERT_EQ(after.size() - before.size(), static_cast<std::size_t>(c.buzzes));
    if (c.buzzes) {
      EXPECT_EQ(after.back(), lightImpact);
    }
  }
}

}  // namespace
