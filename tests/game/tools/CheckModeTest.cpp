// Check mode end to end on the real views, offscreen: the debug menu behind its access code, the
// check-mode list filled from a review service on loopback that keeps its records in memory, a
// level picked from the list, and a pass from the review panel that the service counts.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "framework/core/App.h"
#include "framework/res/GameSetting.h"
#include "framework/ui/UIComponents.h"
#include "framework/ui/UIKit.h"
#include "game/data/ConfigManager.h"
#include "game/data/GameFlow.h"
#include "game/data/PlayerDataManager.h"
#include "game/flow/ProcedureCheckMode.h"
#include "game/flow/ProcedureMainPlay.h"
#include "game/play/ConfirmPopup.h"
#include "game/tools/CheatManager.h"
#include "game/tools/CheatView.h"
#include "game/tools/CheckLoadingView.h"
#include "game/tools/CheckModeComp.h"
#include "game/tools/CheckModeFlow.h"
#include "game/tools/CheckModeView.h"
#include "game/tools/CheckPsdManager.h"
#include "game/tools/PellardStorageHelper.h"
#include "game/tools/ThumItem.h"
#include "platform/assets/Operation.h"
#include "platform/core/Device.h"
#include "platform/core/Paths.h"
#include "platform/core/Runtime.h"
#include "platform/core/Settings.h"
#include "platform/core/Template.h"
#include "platform/render/Display.h"
#include "platform/render/RenderAssets.h"
#include "platform/sdk/StandIn.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Input.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "tests/game/tools/ToolToastRecorder.h"
#include "tests/support/AssetTemplates.h"
#include "tests/support/BuildDir.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestRuntime.h"
#include "tests/support/UiRoot.h"

namespace {

namespace fs = std::filesystem;
using Loom::App;
using Marigold::CheatView;
using Marigold::CheckModeView;

using TestSupport::BuildDir;

using TestSupport::AssetFile;
using TestSupport::AssetTemplates;

// The review service: one record per review key with its net pass count, in memory.
class ReviewService {
 public:
  // The handlers capture this and run on the server's threads, so they take the mutex and the
  // server must be stopped before this object goes.
  explicit ReviewService(TestSupport::LoopbackServer& server) {
    server.Get("/ho/fs", [this](const httplib::Request&, httplib::Response& response) {
      std::lock_guard lock(mutex);
      nlohmann::json records = nlohmann::json::object();
      for (const auto& [key, count] : passCounts)
        records[key] = {{"generation", "1"}, {"pass_count", count},       {"updated", "2026-12-28 09:30"},
                        {"size", 1048576},   {"size_threshold", 2097152}, {"updated_timestamp", 1766914200}};
      // The generation sent here comes back as the versionId of the catalogue request, which the
      // fixture answers for this value alone.
      Reply(response, {{"data", records}, {"generation", "24"}});
    });
    server.Post("/ho/fs", [this](const httplib::Request& request, httplib::Response& response) {
      std::lock_guard lock(mutex);
      const std::string key = request.get_param_value("filename");
      // The request carries a signed difference, not a total. A key without a record starts at 0
      // in the map, so a first pass of 1 gives a count of 1.
      const int diff = std::stoi(request.get_param_value("pass_coun_diff_num"));
      operators.push_back(request.get_param_value("operator"));
      Reply(response, {{"pass_count", passCounts[key] += diff}});
    });
  }
  // Takes a level id and looks it up under its review key: "102_b" is kept as
  // "ManifestPackage_ArtPackage_102_b.version". Asking for a key that is not there adds it with a
  // count of 0, and later listings would then include it.
  int Count(const std::string& assetId) {
    std::lock_guard lock(mutex);
    return passCounts[Marigold::PellardStorageHelper::ReviewKey(assetId)];
  }

  std::mutex mutex;
  std::map<std::string, int> passCounts{{"ManifestPackage_ArtPackage_101_a.version", 3},
                                        {"ManifestPackage_ArtPackage_102_b.version", 0}};
  std::vector<std::string> operators;

 private:
  static void Reply(httplib::Response& response, const nlohmann::json& body) {
    // The payload is itself dumped to text before it goes into "data", so the client has to parse
    // twice: first the envelope, then the string inside it.
    response.set_content(nlohmann::json{{"err_code", 0}, {"msg", "ok"}, {"data", body.dump()}}.dump(),
                         "application/json");
  }
};

// Records the level the list starts.
class LevelStarts : public Marigold::IGameFlow {
 public:
  // Home is the main play procedure here, which is the state the tests wait for when check mode is
  // left. EnterLevel below just keeps the parameters, so picking a level loads no gameplay.
  void EnterHome(const Loom::ObjectArray& args) override { App::ChangeProcedure<Marigold::ProcedureMainPlay>(args); }
  void EnterLevel(const Marigold::GameplayParam& param) override { started.push_back(param); }
  std::vector<Marigold::GameplayParam> started;
};

// Builds the whole application around an offscreen display, with the review service and the
// content host both on one loopback server. Much of what it sets up is process-wide, so SetUp and
// TearDown have to stay in step.
class CheckModeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Device::SetScreenSize(1080, 1920);
    Engine::Input::Reset();
    Loom::RegisterUiComponents();
    Engine::RenderAssets::SetSpriteLoader([](const std::string& path) {
      return Engine::Sprite::Create(Engine::Texture::FromFile(AssetFile(path).string()));
    });
    // Written at run time because the server's port is not known earlier. The file has to exist
    // and the path has to point to it before Reload reads the settings.
    builtin.Write("Resources/GameSetting.json", R"({"builtinInfo": [{"key": "MainlineGeneration", "value": "12"}],
                  "cdnUrl": ")" + server.BaseUrl() + "\"}");
    Engine::Paths::SetBuiltinPath(builtin.Path());
    Loom::GameSettingData::Reload();
    UseService(server.BaseUrl());
    // Three levels, of which the service has records for the first two. Any other version gets a
    // 404, so a filled list proves that the generation was taken from the service's answer.
    server.Get("/Bundles/Android/Mainline.json", [](const httplib::Request& request, httplib::Response& response) {
      if (request.get_param_value("versionId") != "24")
        response.status = 404;
      else
        response.set_content(R"([["101_a","1","1",""],["102_b","1","1",""],["60001_r","1","1",""]])",
                             "application/json");
    });
    display = Engine::Display::Open({.offscreen = true, .width = 1080, .height = 1920});
    ASSERT_NE(display, nullptr);
    // Keeps a plain pointer to the display, so the display is opened first and the UI system is
    // released first in TearDown.
    ui = std::make_unique<Engine::UiSystem>(display.get());
    TestSupport::MakeUiRoot();
    // The UI kit, the absent launch procedure and the logger are set before the App component is
    // added, so that App starts with them.
    App::SetKitMakers({.ui = &Loom::UIKit::Maker()});
    App::SetLaunchProcedure(std::nullopt);
    App::SetStartUpLogger(logs.Get());
    appNode = Engine::Node::Create("App");
    appNode->AddComponent<App>("Marigold");
    App::UI()->SetTemplateSource(std::make_shared<AssetTemplates>(true));
    // Moves asset operations on once a frame; nothing else in this fixture does.
    rt.Runtime().AddHook(Engine::FramePhase::Input, [] { Engine::Assets::UpdateOperations(); });
    rt.Step();
    Marigold::PlayerDataManager::Instance().Initialize();
    // The storage helper is a singleton, so records fetched by an earlier test would otherwise
    // still be there.
    Marigold::PellardStorageHelper::Instance().allLevelsData = {};
    Marigold::ProcedureCheckMode::Install();
    Marigold::IGameFlow::Install(&levels);
  }
  void TearDown() override {
    // Goes first: it ends a request that is still being delayed, and after it no handler can touch
    // the service object.
    server.Stop();
    // TearDown also runs when an ASSERT has ended SetUp early, and then there may be no App yet.
    if (App::UI()) App::UI()->CloseAll();
    rt.Step();
    // Takes back the pointer to the levels member, which is about to be destroyed with the
    // fixture.
    Marigold::IGameFlow::Install(nullptr);
    Marigold::ICheckModeFlow::Install(nullptr);
    Marigold::CheckPsdManager::Instance().SetViews(nullptr);
    Engine::RenderAssets::SetSpriteLoader(nullptr);
    ui.reset();
    App::SetStartUpLogger(nullptr);
    Engine::Settings::Reload();
    // The path is reset before the reload; the other way round the settings would be read from the
    // temporary directory again.
    Engine::Paths::SetBuiltinPath({});
    Loom::GameSettingData::Reload();
  }
  // Can be called again in the middle of a test to move to another service. Both sections go into
  // each call, because a new override replaces the earlier one and the access code would be lost.
  void UseService(const std::string& base) {
    Engine::Settings::OverrideForTests(
        {{"review_service", {{"base_url", base}}}, {"debug", {{"access_code", "7402"}}}});
  }

  // Calls the button's own Press, so no pointer position or hit test is involved. A missing view
  // or button fails with its path, but the ASSERT returns from this helper only and the test goes
  // on.
  static void Press(Loom::UIBase* view, const std::string& path) {
    ASSERT_NE(view, nullptr);
    auto* button = view->FindChildComponent<Engine::Button>(path);
    ASSERT_NE(button, nullptr) << path;
    button->Press();
  }
  static std::string TextOf(const Engine::Node* root, const std::string& path) {
    auto* text = Loom::UIBase::FindChildComponent<Engine::Text>(root, path);
    return text ? text->GetText() : "<none>";
  }
  void Shot(const std::string& name) {
    // One more frame, so that the last changes are drawn before the picture is taken. The file is
    // written for people to look at; no test compares its content.
    rt.Step();
    auto dir = BuildDir() / "screenshots";
    fs::create_directories(dir);
    EXPECT_TRUE(display->SaveScreenshot((dir / name).string()));
  }
  // With no current procedure this gives typeid(void), which equals no procedure type, so it can
  // be compared without a null check.
  static std::type_index Current() { return App::Procedure()->GetCurrStateType().value_or(typeid(void)); }
  // Types the code and presses enter as a user would. The two frames let the view open before its
  // input field is looked up. Null means that it did not open, so callers assert on the result
  // before they use it.
  CheatView* OpenMenuWithCode(const std::string& code) {
    CheatView* menu = CheatView::Open();
    rt.Step(2);
    if (!menu) return nullptr;
    menu->FindChildComponent<Engine::InputField>("root/obj_pwd/input_pwd")->SetText(code);
    Press(menu, "root/obj_pwd/btn_enter");
    rt.Step();
    return menu;
  }

  TestSupport::LoopbackServer server;
  ReviewService service{server};
  TestSupport::TempDir builtin;
  std::unique_ptr<Engine::Display> display;
  std::unique_ptr<Engine::UiSystem> ui;
  TestSupport::TestRuntime rt;
  TestSupport::LogCapture logs;
  Engine::NodePtr appNode;
  LevelStarts levels;
  // Declared before the recorder, which holds on to it.
  std::vector<std::string> toasts;
  ToolToastRecorder toastRecorder{toasts};
};

TEST_F(CheckModeTest, WrongAccessCodeKeepsThePanelAndIsNeverLogged) {
  CheatView* menu = OpenMenuWithCode("1234");
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(toasts, std::vector<std::string>{"Password Error"});
  EXPECT_TRUE(menu->FindChild("root/obj_pwd")->ActiveSelf());
  // The refused text is also removed from the field, so the next try starts empty.
  EXPECT_EQ(menu->FindChildComponent<Engine::InputField>("root/obj_pwd/input_pwd")->GetText(), "");
  for (const auto& line : logs.Lines()) {
    EXPECT_EQ(line.text.find("7402"), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find("1234"), std::string::npos) << line.text;
  }
}

TEST_F(CheckModeTest, AfterAFewWrongCodesEachTryWaitsLongerAlsoInAReopenedPanel) {
  using Marigold::CheatManager;
  // Returns the toast this one try caused, or an empty text if there was none, which is how an
  // accepted code shows. The list is cleared first so that an older toast cannot be taken for the
  // answer.
  auto enter = [&](CheatView* menu, const std::string& code) {
    toasts.clear();
    menu->FindChildComponent<Engine::InputField>("root/obj_pwd/input_pwd")->SetText(code);
    Press(menu, "root/obj_pwd/btn_enter");
    rt.Step();
    return toasts.empty() ? std::string() : toasts.back();
  };
  ASSERT_EQ(CheatManager::Instance().TryAccessCode("7402"), CheatManager::CodeAnswer::Right);  // a count from before
  CheatView* menu = CheatView::Open();
  rt.Step(2);
  ASSERT_NE(menu, nullptr);
  for (int i = 0; i < CheatManager::kFreeCodeTries; ++i) EXPECT_EQ(enter(menu, "1111"), "Password Error");
  EXPECT_EQ(CheatManager::Instance().AccessCodeWait(), 0.0) << "the first few tries are free";

  // Each further wrong code makes the next try wait twice as long as the one before.
  double wait = CheatManager::kFirstCodeWait;
  for (int round = 0; round < 3; ++round, wait *= 2) {
    EXPECT_EQ(enter(menu, "1111"), "Password Error");
    // The wait is already running down during the frame inside enter, hence the tolerance.
    EXPECT_NEAR(CheatManager::Instance().AccessCodeWait(), wait, 0.1);
    if (round == 1) {  // the wait is not left behind with the panel
      App::UI()->Close<CheatView>();
      rt.Step(30);
      menu = CheatView::Open();
      rt.Step(2);
      ASSERT_NE(menu, nullptr);
    }
    // Even the right code is not looked at during the wait.
    EXPECT_EQ(enter(menu, "7402"),
              "Too many tries: wait " +
                  std::to_string(static_cast<int>(std::ceil(CheatManager::Instance().AccessCodeWait()))) + " s");
    EXPECT_TRUE(menu->FindChild("root/obj_pwd")->ActiveSelf());
    // A little more than the remaining wait, so that rounding in the frame steps cannot leave a
    // rest of it.
    rt.StepSeconds(CheatManager::Instance().AccessCodeWait() + 0.05);
  }
  // After the wait the right code opens the menu and starts the count again.
  EXPECT_EQ(enter(menu, "7402"), "");
  EXPECT_FALSE(menu->FindChild("root/obj_pwd")->ActiveSelf());
  EXPECT_EQ(CheatManager::Instance().AccessCodeWait(), 0.0);
}

TEST_F(CheckModeTest, ReviewerPassesALevelFromTheDebugMenuToTheService) {
  CheatView* menu = OpenMenuWithCode("7402");
  ASSERT_NE(menu, nullptr);
  EXPECT_FALSE(menu->FindChild("root/obj_pwd")->ActiveSelf());
  EXPECT_TRUE(toasts.empty());
  Shot("debug-menu.png");

  Press(menu, std::string(CheatView::Menu) + "btn_checkview");
  // The list opens after the service and the catalogue have both answered, which takes an unknown
  // number of frames. By then the debug menu and the loading overlay must be closed.
  ASSERT_TRUE(rt.StepUntil([] { return App::UI()->GetUI<CheckModeView>() != nullptr; }));
  EXPECT_EQ(Current(), typeid(Marigold::ProcedureCheckMode));
  EXPECT_EQ(App::UI()->GetUI<CheatView>(), nullptr);
  EXPECT_EQ(App::UI()->GetUI<Marigold::CheckLoadingView>(), nullptr);
  auto* list = App::UI()->GetUI<CheckModeView>();
  ASSERT_EQ(list->RenderLevels().size(), 3u);
  rt.Step(2);
  Shot("check-mode-list.png");

  // The cells show the counts the service keeps; a level it has no record of reads as unknown.
  std::map<std::string, std::string> counts;
  for (Engine::Node* cell : {list->FindChild(std::string(CheckModeView::GridPath) + "/Viewport/Content")}) {
    ASSERT_NE(cell, nullptr);
    for (const auto& child : cell->Children())
      if (auto* item = child->GetComponent<Marigold::ThumItem>(); item && item->Data() && child->ActiveSelf())
        counts[item->Data()->assetId] = TextOf(child.get(), "root/txt_passcount");
  }
  EXPECT_EQ(counts["101_a"], "P-3");
  EXPECT_EQ(counts["102_b"], "P-0");
  EXPECT_EQ(counts["60001_r"], "P-?");

  // Filters and search.
  list->RefreshLoopList(1);
  EXPECT_EQ(list->RenderLevels().size(), 1u);
  list->RefreshLoopList(2);
  EXPECT_EQ(list->RenderLevels().size(), 2u);
  // Back to the unfiltered list, where "102" finds 102_b at index 1, behind 101_a. The search
  // needs no more than the leading digits of the id.
  list->RefreshLoopList(0);
  EXPECT_EQ(list->FindItemIdxByPSDID("102"), 1);

  // A room level is not played from the list; a mainline level is, in check mode.
  auto* room = list->FindChild(std::string(CheckModeView::GridPath) + "/Viewport/Content");
  // Presses two cells whose effects differ: the room level answers with a toast, the mainline
  // level with a started level. Either order therefore gives the same result below.
  for (const auto& child : room->Children()) {
    auto* item = child->GetComponent<Marigold::ThumItem>();
    if (!item || !item->Data() || !child->ActiveSelf()) continue;
    if (item->Data()->assetId == "60001_r" || item->Data()->assetId == "102_b")
      Loom::UIBase::FindChildComponent<Engine::Button>(child.get(), "root")->Press();
  }
  EXPECT_EQ(toasts, std::vector<std::string>{"请在Room系统中进行验收"});
  ASSERT_EQ(levels.started.size(), 1u);
  EXPECT_TRUE(levels.started[0].isCheckMode);
  ASSERT_NE(levels.started[0].levelConfig, nullptr);
  EXPECT_EQ(levels.started[0].levelConfig->assetId, "102_b");

  // The level was won: the review panel on the result screen passes it.
  toasts.clear();
  // LevelStarts loads no gameplay, so there is no result screen to open. The panel is attached to
  // a plain node under the UI root, with the config that the started level was given.
  Engine::NodePtr result = Engine::Node::Create("obj_checkmode", App::UI()->GetUIRoot());
  Engine::NodePtr prefab = AssetTemplates(true).Load(Marigold::CheckModeComp::TemplatePath);
  ASSERT_NE(prefab, nullptr);
  auto* panel = Marigold::CheckModeComp::Attach(*prefab, *result, levels.started[0].levelConfig);
  ASSERT_NE(panel, nullptr);
  rt.Step();
  // The panel takes its first count from the record fetched with the list, which is 0 for 102_b.
  EXPECT_EQ(TextOf(&panel->Owner(), "txt_passcount"), "P: 0");
  Press(App::UI()->GetUI<CheckModeView>(), "root/btn_close");  // stands for leaving the level: home
  rt.Step(3);
  // Cancel in the confirmation sends nothing; OK sends the pass.
  auto confirm = [&](const char* answer) {
    Loom::UIBase::FindChildComponent<Engine::Button>(&panel->Owner(), "btn_pass")->Press();
    ASSERT_TRUE(rt.StepUntil([] { return App::UI()->GetUI<Marigold::ConfirmPopup>() != nullptr; }));
    rt.Step(2);
    auto* dialog = App::UI()->GetUI<Marigold::ConfirmPopup>();
    EXPECT_EQ(TextOf(&dialog->Owner(), "root/popup/txt_content"), "是否标记 PSD ID: <color=red>102_b</color>");
    Press(dialog, std::string("root/popup/") + answer);
    ASSERT_TRUE(rt.StepUntil([] { return App::UI()->GetUI<Marigold::ConfirmPopup>() == nullptr; }));
  };
  confirm("btn_cancel");
  // Leaves a request that should not have been sent a few frames to arrive before the check.
  rt.Step(5);
  EXPECT_EQ(service.operators.size(), 0u);
  confirm("btn_ok");
  // The panel goes from 0 to 1 once the pass has been answered, so the service's own count can be
  // read after this. The manager's copy is checked too, because the list reads its counts without
  // a new request.
  ASSERT_TRUE(rt.StepUntil([&] { return panel->PassCount() == 1; }));
  EXPECT_EQ(service.Count("102_b"), 1);
  EXPECT_EQ(service.operators, std::vector<std::string>{"tester"});
  EXPECT_EQ(TextOf(&panel->Owner(), "txt_passcount"), "P: 1");
  EXPECT_EQ(toasts, std::vector<std::string>{"操作成功"});
  EXPECT_EQ(Marigold::CheckPsdManager::Instance().GetLevelPassCount("102_b"), 1);
  // A second later the reviewer is back in check mode.
  ASSERT_TRUE(rt.StepUntil([] { return Current() == typeid(Marigold::ProcedureCheckMode); }));
}

TEST_F(CheckModeTest, ServiceDownOrAnsweringGarbageGoesHomeWithTheMessage) {
  struct Case {
    const char* name;
    std::function<void()> setUp;
  };
  // A server of its own, because the fixture's one already answers this path. Its reply arrives
  // without an error but is not JSON, so the failure lies in the parsing and not in the
  // connection.
  TestSupport::LoopbackServer garbage;
  garbage.Get("/ho/fs", [](const httplib::Request&, httplib::Response& r) { r.set_content("<html>", "text/html"); });
  const std::string garbageUrl = garbage.BaseUrl();
  const Case cases[] = {
      {"down", [this] { UseService("http://127.0.0.1:1"); }},
      {"garbage", [this, garbageUrl] { UseService(garbageUrl); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    toasts.clear();
    c.setUp();
    // Each round starts from home, so the end of the first case does not affect the second.
    App::ChangeProcedure<Marigold::ProcedureMainPlay>();
    rt.Step(2);
    // Wrapped as a std::string on purpose: std::any keeps the exact type, and a bare literal would
    // be stored as a const char*.
    Marigold::GoToCheckMode({std::any(std::string("tester"))});
    ASSERT_TRUE(rt.StepUntil([] { return Current() == typeid(Marigold::ProcedureMainPlay); }));
    EXPECT_EQ(toasts, std::vector<std::string>{"操作失败"});
    EXPECT_EQ(App::UI()->GetUI<Marigold::CheckLoadingView>(), nullptr);
    EXPECT_EQ(App::UI()->GetUI<CheckModeView>(), nullptr);
  }
}

}  // namespace

namespace {

TEST_F(CheckModeTest, MenuButtonsDriveTheSwitchesAndTheAdStandIn) {
  // The journal is shared by the whole process, and a count of exactly 1 is expected from it
  // below.
  Engine::Sdk::Journal::Clear();
  ASSERT_TRUE(Marigold::ConfigManager::Instance().InitMainlineConfig(
      R"([["101_a","1","1",""],["102_b","1","1",""],["103_c","1","1",""]])"));
  CheatView* menu = OpenMenuWithCode("7402");
  ASSERT_NE(menu, nullptr);
  const std::string m = CheatView::Menu;
  struct Case {
    const char* button;
    const char* toastPrefix;
  };
  // The order matters: the first press of quick find turns it on and the second turns it off
  // again. The rows compare a prefix because the revenue toasts end in an amount. An empty prefix
  // stands for a button that must show no toast.
  const Case cases[] = {
      {"btn_quick_find", "快速寻找: 打开"},       {"btn_quick_find", "快速寻找: 关闭"},
      {"btn_show_area", "显示点击区域: 打开"},    {"btn_qa_gateway", "请杀进程重启游戏"},
      {"btn_banner_revenue", "Banner增加收入: "}, {"btn_inter_revenue", "插屏增加收入: "},
      {"btn_rewarded_revenue", "激励增加收入: "}, {"btn_set_coin", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    toasts.clear();
    Press(menu, m + c.button);
    if (std::string(c.toastPrefix).empty()) {
      EXPECT_TRUE(toasts.empty()) << "an empty input does nothing";
    } else {
      ASSERT_EQ(toasts.size(), 1u);
      // Searching backwards from position 0 can match at the very start alone, so this is a
      // "starts with" check.
      EXPECT_EQ(toasts[0].rfind(c.toastPrefix, 0), 0u) << toasts[0];
    }
  }
  EXPECT_EQ(Marigold::CheatManager::Instance().RequestGatewayMode(), Marigold::CheatManager::GatewayMode::Qa);
  // Puts back what the buttons left switched on; the show-area press above was a single one.
  Marigold::CheatManager::Instance().SetIsShowRaycastArea(false);
  Marigold::CheatManager::Instance().SetRequestGatewayMode(Marigold::CheatManager::GatewayMode::Release);

  // Far above the catalogue of three rows, so the level ends at 3 - 1 = 2, while the label still
  // shows all three.
  menu->FindChildComponent<Engine::InputField>(m + "input_mainline_level")->SetText("99");
  toasts.clear();
  Press(menu, m + "btn_mainline_level");
  EXPECT_EQ(toasts, std::vector<std::string>{"关卡进度: 2"}) << "at most the row count - 1";
  EXPECT_EQ(TextOf(&menu->Owner(), m + "btn_mainline_level/txt_mainline_count"), "总：3 关");

  Press(menu, m + "btn_orrinsdk");
  EXPECT_EQ(Engine::Sdk::Journal::Count("orrin", "ShowMediationDebugger"), 1u);
  Press(menu, "root/btn_close");
  ASSERT_TRUE(rt.StepUntil([] { return App::UI()->GetUI<CheatView>() == nullptr; }));
}

TEST_F(CheckModeTest, SlowServiceIsCancelledFromTheOverlayAfterThreeSeconds) {
  server.Delay("/ho/fs", 120);  // far longer than the frames below take to draw; Stop() ends it
  App::ChangeProcedure<Marigold::ProcedureMainPlay>();
  rt.Step(2);
  Marigold::GoToCheckMode({std::any(std::string("tester"))});
  // Two frames are enough for the overlay to open, and the delayed answer keeps it there.
  rt.Step(2);
  auto* overlay = App::UI()->GetUI<Marigold::CheckLoadingView>();
  ASSERT_NE(overlay, nullptr);
  Engine::Node* cancel = overlay->FindChild("root/btn_cancle");
  EXPECT_FALSE(cancel->ActiveSelf());
  // Just under three seconds, also with the two frames before it; the 0.2 seconds below then cross
  // the limit. Both are stepped game time, not real waiting.
  rt.StepSeconds(2.9);
  EXPECT_FALSE(cancel->ActiveSelf());
  rt.StepSeconds(0.2);
  ASSERT_TRUE(cancel->ActiveSelf());
  Press(overlay, "root/btn_cancle");
  // Cancelling ends like a failed request: home again, one failure toast and no overlay left
  // behind. The single error line in the log shows that the request was reported once as
  // cancelled.
  ASSERT_TRUE(rt.StepUntil([] { return Current() == typeid(Marigold::ProcedureMainPlay); }));
  EXPECT_EQ(toasts, std::vector<std::string>{"操作失败"});
  EXPECT_EQ(App::UI()->GetUI<Marigold::CheckLoadingView>(), nullptr);
  EXPECT_EQ(logs.Count('E', "cancel"), 1);
}

}  // namespace
