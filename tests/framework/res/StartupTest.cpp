// Start-up end to end on the game's own assets, packed by the packing tool: the application
// object creates its kits, the launcher makes the default package ready in the play mode of the
// settings asset (against a content host on 127.0.0.1 in host mode) and the game procedure
// instantiates the root template.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "framework/core/App.h"
#include "framework/res/ProcedureGame.h"
#include "framework/res/ProcedureLauncher.h"
#include "framework/res/ResKit.h"
#include "platform/assets/Assets.h"
#include "platform/core/Node.h"
#include "platform/core/Runtime.h"
#include "tests/support/LogCapture.h"
#include "tests/framework/res/StartupSupport.h"
#include "tests/support/LoopbackServer.h"

namespace StartupTest {
namespace {

using Loom::App;
using Loom::ResKit;

const std::string kPackageFiles = "/Bundles/Android/DefaultPackage/";

class StartupTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { UseTheGameSettingsFile(); }

  void SetUp() override {
    content.Pack({kSourceDir / "assets", GeneratedAssets()});
    server.ServeFolder("/Bundles", content.Cdn() / "Bundles");
    server.ServeFolder("/fallback/Bundles", content.Cdn() / "Bundles");
    App::SetStartUpLogger(logs.Get());
    App::SetLaunchProcedure(App::Procedures::StateType::Of<Loom::ProcedureLauncher>());
    App::SetKitMakers({.res = &resMaker});
  }

  void TearDown() override {
    Stop();
    App::SetStartUpLogger(nullptr);
    App::SetLaunchProcedure(std::nullopt);
    App::SetKitMakers({});
  }

  // The resource kit as its own maker makes it, with a look at the other kits around it.
  class ObservingResMaker : public Loom::IKitMaker<ResKit> {
   public:
    explicit ObservingResMaker(StartupTest& test) : t(test) {}
    std::shared_ptr<ResKit> Make() override {
      t.kitsBeforeRes = App::LocalStorage() && App::Procedure() && App::Pool() && App::Event();
      t.launcherBeforeRes = App::Procedure() && App::Procedure()->CurrentState() != nullptr;
      return ResKit::Maker().Make();
    }
    void Init(ResKit& kit, const std::shared_ptr<Loom::ILogger>& logger) override {
      t.resPublishedBeforeInit = App::Res() == &kit;
      t.initLogger = logger;
      ResKit::Maker().Init(kit, logger);
      t.Listen();
    }
    void Destroy(ResKit& kit) override {
      t.procedureGoneBeforeRes = App::Procedure()->CurrentState() == nullptr;
      ResKit::Maker().Destroy(kit);
    }

   private:
    StartupTest& t;
  };

  void Listen() {
    using Loom::Define::Event::EnterLauncherProcedure;
    using Loom::Define::Event::ExitLauncherProcedure;
    App::Event()->AddEvent(EnterLauncherProcedure,
                           Loom::EventDelegate<>([this] { events.push_back(EnterLauncherProcedure); }));
    App::Event()->AddEvent(ExitLauncherProcedure, Loom::EventDelegate<>([this] {
                             events.push_back(ExitLauncherProcedure);
                             const auto& package = App::Res()->DefaultPackage();
                             defaultAtEnd = package ? package->PackageName() : "";
                           }));
  }

  // Edits the built-in settings asset.
  void EditGameSetting(const std::function<void(nlohmann::json&)>& edit) {
    const auto path = content.Builtin() / "Resources" / "GameSetting.json";
    auto setting = nlohmann::json::parse(Engine::Files::ReadAll(path).value_or("{}"));
    edit(setting);
    ASSERT_TRUE(Engine::Files::WriteAtomic(path, setting.dump(2)));
    PackedContent::Forget();
  }
  void UseHostMode(const std::string& vantryVersion, const std::string& cdnPath = "") {
    EditGameSetting([&](nlohmann::json& s) {
      s["builtinPackageList"][0]["playMode"] = 2;
      s["builtinPackageList"][0]["vantryVersion"] = vantryVersion;
      s["cdnUrl"] = server.Url(cdnPath);
      s["cdnUrlFallback"] = server.Url("/fallback" + cdnPath);
    });
  }
  // Nothing of the default package ships: it all comes from the content host.
  void RemoveTheBuiltinPackage() {
    ASSERT_TRUE(Engine::Files::DeleteRecursive(content.Builtin() / "Packages" / "DefaultPackage"));
    ASSERT_TRUE(Engine::Files::WriteAtomic(content.Builtin() / "Resources" / "BuildinFileManifest.json",
                                           R"({"BuildinFiles": []})"));
    PackedContent::Forget();
  }

  void Start(const std::string& appName = "Marigold") {
    events.clear();
    appNode = Engine::Node::Create("App");
    appNode->AddComponent<App>(appName);
  }
  void Stop() {
    if (!appNode || appNode->IsDestroyed()) return;
    Engine::Destroy(appNode.get());
    runtime.Step();
  }
  Engine::Node* Root() { return runtime.Runtime().ActiveScene().Find("Root(Clone)"); }
  // Runs frames until no package operation has run for a while (the start-up went as far as it can).
  void Settle() {
    for (int frame = 0, quiet = 0; frame < 3000 && quiet < 10; ++frame) {
      runtime.Step();
      quiet = Engine::Assets::RunningOperationCount() == 0 ? quiet + 1 : 0;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  bool Started() { return Root() != nullptr; }
  std::type_index Current() const { return App::Procedure()->GetCurrStateType().value_or(typeid(void)); }

  std::vector<std::string> RequestPaths() const {
    std::vector<std::string> paths;
    for (const auto& request : server.Requests()) paths.push_back(request.target);
    return paths;
  }

  void ExpectTheGameStarted() {
    EXPECT_EQ(events, (std::vector<std::string>{"StartLauncherProcedure", "EndLauncherProcedure"}));
    EXPECT_EQ(defaultAtEnd, "DefaultPackage");
    EXPECT_EQ(Current(), std::type_index(typeid(Loom::ProcedureGame)));
    // The root template is instantiated (its game components are not registered in this library).
    ASSERT_NE(Root(), nullptr);
    EXPECT_NE(Root()->Find("UIRoot"), nullptr);
    EXPECT_EQ(logs.Count('I', "初始化完成，耗时："), 1);
    EXPECT_EQ(App::Res()->CachedHandleCount(Loom::ProcedureGame::kResourceTag), 1u);
  }

  TestSupport::LogCapture logs;
  TestSupport::TestRuntime runtime;
  PackedContent content;
  TestSupport::LoopbackServer server;
  Engine::NodePtr appNode;

  std::vector<std::string> events;
  std::string defaultAtEnd = "<not raised>";
  bool kitsBeforeRes = false;
  bool launcherBeforeRes = true;
  bool resPublishedBeforeInit = false;
  bool procedureGoneBeforeRes = false;
  std::shared_ptr<Loom::ILogger> initLogger;
  ObservingResMaker resMaker{*this};
};

// Editor-simulate, offline, and host with everything built in: no request reaches the host.
class StartupInPlayModeTest : public StartupTest, public ::testing::WithParamInterface<int> {};

TEST_P(StartupInPlayModeTest, ReachesTheRootTemplateFromTheDefaultPackage) {
  if (GetParam() == 2)
    UseHostMode("1");
  else
    EditGameSetting([](nlohmann::json& s) { s["builtinPackageList"][0]["playMode"] = GetParam(); });

  Start();
  EXPECT_TRUE(kitsBeforeRes);
  EXPECT_FALSE(launcherBeforeRes);
  EXPECT_TRUE(resPublishedBeforeInit);
  EXPECT_EQ(initLogger, Loom::LogKit::Logger());
  EXPECT_EQ(initLogger, logs.Get());
  EXPECT_EQ(events, std::vector<std::string>{"StartLauncherProcedure"});  // before any package work
  EXPECT_EQ(Current(), std::type_index(typeid(Loom::ProcedureLauncher)));

  ASSERT_TRUE(runtime.StepUntil([&] { return Started(); }, 300));
  ExpectTheGameStarted();
  EXPECT_EQ(App::Res()->DefaultPackage()->PlayMode(), static_cast<Engine::Assets::EPlayMode>(GetParam()));
  EXPECT_TRUE(server.Requests().empty());

  Stop();  // the resource kit goes last, and the package system with it
  EXPECT_TRUE(procedureGoneBeforeRes);
  EXPECT_EQ(Engine::Assets::TryGetPackage("DefaultPackage"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(PlayModes, StartupInPlayModeTest, ::testing::Values(0, 1, 2));

// Host mode with nothing built in: the row's version (or, without one, the host's latest) is
// fetched from the content host into the sandbox, and the next start needs no request at all.
class StartupFromTheContentHostTest : public StartupTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(StartupFromTheContentHostTest, DownloadsTheDefaultPackageThenStartsFromTheSandbox) {
  const std::string vantryVersion = GetParam();
  RemoveTheBuiltinPackage();
  UseHostMode(vantryVersion);

  Start();
  ASSERT_TRUE(runtime.StepUntil([&] { return Started(); }));
  ExpectTheGameStarted();
  // The version (when the row names none), the manifest, then the bundles.
  auto paths = RequestPaths();
  std::vector<std::string> expected;
  if (vantryVersion.empty()) expected.push_back(kPackageFiles + "DefaultPackage.version?versionId=1");
  expected.push_back(kPackageFiles + "DefaultPackage_1.json");
  ASSERT_GT(paths.size(), expected.size()) << ::testing::PrintToString(paths);
  for (std::size_t i = 0; i < paths.size(); ++i) {
    if (i < expected.size())
      EXPECT_EQ(paths[i], expected[i]);
    else
      EXPECT_TRUE(paths[i].starts_with(kPackageFiles) && paths[i].ends_with(".bundle")) << paths[i];
  }

  server.ClearRequests();
  logs.Clear();
  runtime.Restart();
  if (vantryVersion.empty()) {  // the host is gone: the version on the device stays
    server.FailNext(kPackageFiles + "DefaultPackage.version", 503, 100);
    server.FailNext("/fallback" + kPackageFiles + "DefaultPackage.version", 503, 100);
  }
  Start();
  ASSERT_TRUE(runtime.StepUntil([&] { return Started(); }));
  ExpectTheGameStarted();
  EXPECT_EQ(logs.Count('W', "on the device stays"), vantryVersion.empty() ? 1 : 0);
  for (const auto& path : RequestPaths()) EXPECT_TRUE(path.find(".version") != std::string::npos) << path;
}

INSTANTIATE_TEST_SUITE_P(Versions, StartupFromTheContentHostTest, ::testing::Values("1", ""));

// What the game executable ships: the build's built-in folder, packed from every asset root.
TEST_F(StartupTest, TheBuildsOwnBuiltinFolderStartsTheGame) {
  const char* buildDir = std::getenv("MARIGOLD_BUILD_DIR");
  ASSERT_NE(buildDir, nullptr);
  const auto builtin = fs::path(buildDir) / "bin" / "builtin";
  ASSERT_TRUE(Engine::Files::Exists(builtin / "Resources" / "GameSetting.json")) << "the packages target makes it";
  Engine::Paths::SetBuiltinPath(builtin);
  PackedContent::Forget();

  Start();
  ASSERT_TRUE(runtime.StepUntil([&] { return Started(); }, 300));
  ExpectTheGameStarted();
}

// Start-ups that cannot finish stay in their procedure and make no root object.
TEST_F(StartupTest, AStartUpThatCannotFinishStaysWhereItFailed) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::string appName;
    char level;
    std::string log;  // a LogKit line that says why ("" for none)
    bool launcherEnds;
  };
  const Case cases[] = {
      {"no settings asset",
       [&] {
         Engine::Files::DeleteRecursive(content.Builtin() / "Resources" / "GameSetting.json");
         PackedContent::Forget();
       },
       "Marigold", 'E', "需要在Resources创建GameSetting文件", false},
      {"no row for the default package",
       [&] { EditGameSetting([](nlohmann::json& s) { s["defaultPackageName"] = "Elsewhere"; }); }, "Marigold", 'I',
       "不存在该包名 :Elsewhere", false},
      {"web play mode", [&] { EditGameSetting([](nlohmann::json& s) { s["builtinPackageList"][0]["playMode"] = 3; }); },
       "Marigold", 'E', "暂不支持...", false},
      {"content host without the package",
       [&] {
         RemoveTheBuiltinPackage();
         UseHostMode("1", "/nowhere");
       },
       "Marigold", 'E', "", false},
      {"no root template in the app's folder", [] {}, "Elsewhere", 'E', "Assets/Elsewhere/Bundles/Root/Root.prefab",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    content.Pack({kSourceDir / "assets", GeneratedAssets()});
    c.arrange();
    logs.Clear();
    server.ClearRequests();
    Start(c.appName);
    Settle();
    std::vector<std::string> expected{"StartLauncherProcedure"};
    if (c.launcherEnds) expected.push_back("EndLauncherProcedure");
    EXPECT_EQ(events, expected);
    EXPECT_EQ(Current(), c.launcherEnds ? std::type_index(typeid(Loom::ProcedureGame))
                                        : std::type_index(typeid(Loom::ProcedureLauncher)));
    EXPECT_EQ(Root(), nullptr);
    if (!c.log.empty()) {
      EXPECT_GE(logs.Count(c.level, c.log), 1);
    }
    Stop();
  }
}

}  // namespace
}  // namespace StartupTest
