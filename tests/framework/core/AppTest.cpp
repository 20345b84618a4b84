/*
 * Checks the application object's life: start-up, frame updates, pause and teardown, along with
 * the permission and logging kits. Adding the App component to a node runs start-up at once, so
 * the fixture sets the logger, the launch procedure and the permission bridge beforehand. Fake
 * procedures and a fake bridge append to one shared event list, and the tests compare that list to
 * prove the order of calls.
 */
#include "framework/core/App.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "framework/core/PermisionKit.h"
#include "platform/core/Prefs.h"
#include "platform/core/Template.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TestRuntime.h"

namespace {

using Loom::App;

// These are globals because the procedures are destroyed with the app, while the tests read the
// results afterwards. SetUp empties the list for each AppTest.
std::vector<std::string> g_events;
// What the current procedure saw when it was told to leave at teardown.
bool g_storageFlushed = false;
bool g_poolsGone = false;

// The procedure start-up enters; it checks what start-up promised by then.
struct Launcher : Loom::FsmState<App> {
  // Both flags are filled in on entry, so they show what was ready at that moment and not what
  // became ready later.
  bool kitsReady = false;
  bool argsEmpty = false;
  void OnEnter(const Loom::ObjectArray& args) override {
    g_events.push_back("launcher.enter");
    argsEmpty = args.empty();
    kitsReady = App::Instance() && App::LocalStorage() && App::Procedure() && App::Pool() && App::Event() &&
                App::Procedure()->Owner == App::Instance();
  }
  void OnUpdate() override {
    if (dispatchOnUpdate) App::Event()->DispatchEvent("tick", true);
    // Clearing the flag limits a request to one event, however many frames follow.
    dispatchOnUpdate = false;
  }
  void OnLeave(std::function<void()> callback) override {
    // A null callback marks a leave at teardown, while a normal change of procedure passes one.
    // The event text keeps the two apart.
    g_events.push_back(callback ? "launcher.leave" : "launcher.leave(null)");
    // Local storage has been flushed and the pools destroyed before the procedures.
    if (!callback) {
      // The file is read here, in the middle of teardown, because a check made after the
      // destruction could not tell whether the flush came before or after the procedures.
      g_storageFlushed = TestSupport::ReadFile(Engine::Prefs::FilePath()).find("_written") != std::string::npos;
      g_poolsGone = App::Pool()->GetEntityPool("P") == nullptr;
    }
    // A change of procedure hands over its continuation here, so it has to be called for the
    // change to go on.
    if (callback) callback();
  }
  void OnDestroy() override { g_events.push_back("launcher.destroy"); }
  bool dispatchOnUpdate = false;
};

struct Other : Loom::FsmState<App> {
  void OnEnter(const Loom::ObjectArray&) override { g_events.push_back("other.enter"); }
  void OnDestroy() override { g_events.push_back("other.destroy"); }
};

// A component that updates after App and dispatches a queued event.
struct LateSender : Engine::Component {
  bool send = false;
  void Update() override {
    if (send) App::Event()->DispatchEvent("tick", true);
    send = false;
  }
};

class FakeBridge : public Loom::IPermissionBridge {
 public:
  FakeBridge(int level, bool granted, bool fails = false) : level(level), granted(granted), fails(fails) {}
  int GetAndroidSystemVersion() override {
    // The throw comes before the event is recorded, so a failing bridge leaves no trace in the
    // list.
    if (fails) throw std::runtime_error("class not found");
    g_events.push_back("permission.version");
    return level;
  }
  bool HasPermission(std::string_view) override {
    // Queries are counted so that a test can tell a permission that was not looked up from one
    // that was looked up and refused.
    ++queries;
    return granted;
  }
  void RequestPermission(std::string_view permission) override { requested = std::string(permission); }
  int level;
  bool granted;
  bool fails;
  int queries = 0;
  std::string requested;
};

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_events.clear();
    // All three must be in place before Start, because start-up reads them while the component is
    // being added.
    App::SetStartUpLogger(logs.Get());
    App::SetLaunchProcedure(App::Procedures::StateType::Of<Launcher>());
    Loom::PermisionKit::SetBridge(bridge);
  }
  void TearDown() override {
    // The kits keep static references, so they are cleared before the fixture's own members go
    // away.
    App::SetStartUpLogger(nullptr);
    App::SetLaunchProcedure(std::nullopt);
    Loom::PermisionKit::SetBridge(nullptr);
  }
  App* Start() {
    appNode = Engine::Node::Create("App");
    return appNode->AddComponent<App>("Marigold");
  }

  TestSupport::TestRuntime runtime;
  TestSupport::LogCapture logs;
  std::shared_ptr<FakeBridge> bridge = std::make_shared<FakeBridge>(33, true);
  // Declared last, the node reference is released first, while the runtime is still alive.
  Engine::NodePtr appNode;
};

TEST_F(AppTest, StartUpPublishesTheKitsThenAsksForPermissionThenLaunches) {
  App* app = Start();
  EXPECT_EQ(App::Instance(), app);
  EXPECT_EQ(app->startUpAppName, "Marigold");
  // The permission question comes before the first procedure is entered.
  EXPECT_EQ(g_events, (std::vector<std::string>{"permission.version", "launcher.enter"}));
  auto* launcher = App::GetProcedure<Launcher>();
  ASSERT_NE(launcher, nullptr);
  EXPECT_TRUE(launcher->kitsReady);
  EXPECT_TRUE(launcher->argsEmpty);
  EXPECT_EQ(App::Procedure()->GetCurrStateType(), std::type_index(typeid(Launcher)));
  // The node has been moved to the persistent scene.
  EXPECT_EQ(appNode->OwningScene(), &runtime.Runtime().PersistentScene());
  EXPECT_EQ(runtime.Runtime().TargetFrameRate(), 60);
  EXPECT_EQ(Loom::LogKit::Logger(), logs.Get());
}

TEST_F(AppTest, AQueuedEventFromTheProcedureRunsInTheSameFrameAndOneFromALaterComponentInTheNext) {
  Start();
  auto* sender = Engine::Node::Create("Sender")->AddComponent<LateSender>();
  std::vector<std::uint64_t> deliveredAt;
  App::Event()->AddEvent("tick", Loom::EventDelegate<>([&] { deliveredAt.push_back(runtime.Runtime().FrameCount()); }));

  // The procedure updates inside App, ahead of that frame's delivery, so the event arrives in
  // frame 1.
  App::GetProcedure<Launcher>()->dispatchOnUpdate = true;
  runtime.Step();
  // This sender updates after App, when frame 2 has already delivered its queue. The count
  // therefore stays at one until frame 3.
  sender->send = true;
  runtime.Step();
  ASSERT_EQ(deliveredAt.size(), 1u);
  EXPECT_EQ(deliveredAt[0], 1u);
  runtime.Step();
  ASSERT_EQ(deliveredAt.size(), 2u);
  EXPECT_EQ(deliveredAt[1], 3u);
}

TEST_F(AppTest, ShortcutsForwardToTheProcedureMachine) {
  Start();
  App::SetData<bool>("is_checkmode", true);
  // The value goes in as a character literal and is read back as std::string, so the machine has
  // to store it as a string.
  App::SetData("operator_name", "ann");
  EXPECT_TRUE(App::GetData<bool>("is_checkmode"));
  EXPECT_EQ(App::GetData<std::string>("operator_name"), "ann");
  App::ChangeProcedure<Other>();
  EXPECT_EQ(App::Procedure()->GetCurrStateType(), std::type_index(typeid(Other)));
  EXPECT_EQ(App::Procedure()->GetPrevStateType(), std::type_index(typeid(Launcher)));
  EXPECT_EQ(App::GetProcedure<Launcher>(), App::Procedure()->GetState<Launcher>());
}

TEST_F(AppTest, PausingLeavesWrittenValuesOnDisk) {
  Start();
  App::LocalStorage()->SetData("coins", 3);
  // No frame is stepped between the write and the pause, so the pause itself must put the value on
  // disk.
  runtime.Runtime().SetPaused(true);
  EXPECT_NE(TestSupport::ReadFile(Engine::Prefs::FilePath()).find("_coins"), std::string::npos);
  runtime.Runtime().SetPaused(false);
}

TEST_F(AppTest, DestructionTearsDownPoolsThenStorageThenProcedures) {
  Start();
  // Going to Other and back leaves both states created with Launcher current, so its checks run at
  // teardown and both states report their destruction.
  App::ChangeProcedure<Other>();
  App::ChangeProcedure<Launcher>();
  App::Pool()->CreateEntityPool("P", Engine::Node::CreateDetached("Item"));
  App::LocalStorage()->SetData("written", 1);
  // The changes above already recorded enters and a leave with a callback; clearing them leaves
  // just the teardown in the list.
  g_events.clear();
  g_storageFlushed = g_poolsGone = false;
  // At once, inside this frame: no end-of-frame flush has written the value yet.
  Engine::DestroyImmediate(appNode.get());
  EXPECT_TRUE(g_storageFlushed);
  EXPECT_TRUE(g_poolsGone);
  EXPECT_EQ(g_events, (std::vector<std::string>{"launcher.leave(null)", "launcher.destroy", "other.destroy"}));
  EXPECT_EQ(App::Procedure()->GetState<Launcher>(), nullptr);  // the states are gone; the kits stay
  EXPECT_NE(App::Event(), nullptr);
  EXPECT_EQ(App::Instance(), nullptr);
}

TEST_F(AppTest, ASecondAppIsIgnored) {
  App* first = Start();
  auto* events = App::Event();
  auto other = Engine::Node::Create("App2");
  other->AddComponent<App>("Other");
  EXPECT_EQ(App::Instance(), first);
  EXPECT_EQ(App::Event(), events);
  // Start-up logs this line once, so a second one would mean that the duplicate had run it too.
  EXPECT_EQ(logs.Count('I', "sdkInt"), 1);
  // Destroying the duplicate must not touch the static kits, which belong to the first app.
  Engine::DestroyImmediate(other.get());
  EXPECT_NE(App::Procedure()->GetState<Launcher>(), nullptr);  // no teardown by the duplicate
}

TEST_F(AppTest, TheFirstSceneTemplateNamesTheAppAndItsFolderWord) {
  // The loader finds a component by its type name, so App has to be registered before the template
  // is loaded.
  App::RegisterComponentType();
  auto scene = Engine::TemplateLoader::Load(
      nlohmann::json::parse(R"({"name": "Boot", "components": [{"type": "App", "startUpAppName": "Marigold"}]})"),
      "Boot.prefab");
  Engine::Instantiate(*scene);
  ASSERT_NE(App::Instance(), nullptr);
  EXPECT_EQ(App::Instance()->startUpAppName, "Marigold");
  EXPECT_NE(App::GetProcedure<Launcher>(), nullptr);
}

TEST_F(AppTest, AFailingPermissionBridgeLeavesStartUpRunningWithoutALogLine) {
  // This replaces the fixture's bridge before Start. The exception must be swallowed, since the
  // launcher is still expected to enter.
  Loom::PermisionKit::SetBridge(std::make_shared<FakeBridge>(33, false, true));
  Start();
  EXPECT_EQ(g_events, (std::vector<std::string>{"launcher.enter"}));
  EXPECT_TRUE(logs.Lines().empty());
}

TEST(PermisionKitTest, AsksOnlyAboveLevel32AndOnlyWhenNotGranted) {
  struct Case {
    int level;
    bool granted;
    int queries;
    bool requested;
    std::vector<std::string> lines;
  };
  // Level 32 stops after logging the level, with no lookup. Level 33 looks the permission up and
  // finds it granted, so nothing is requested. Level 34 finds it missing and requests it. Android
  // made this a runtime permission with level 33.
  const Case cases[] = {
      {32, false, 0, false, {"sdkInt = 32"}},
      {33, true, 1, false, {"sdkInt = 33", "hasPermission = True"}},
      {34, false, 1, true, {"sdkInt = 34", "hasPermission = False"}},
  };
  for (const auto& c : cases) {
    // A new capture and bridge for each case keep the lines and the query count from adding up.
    TestSupport::LogCapture logs;
    auto bridge = std::make_shared<FakeBridge>(c.level, c.granted);
    Loom::PermisionKit::SetBridge(bridge);
    Loom::PermisionKit::RequestPushNotifications();
    std::vector<std::string> lines;
    for (const auto& l : logs.Lines()) lines.push_back(l.text);
    EXPECT_EQ(lines, c.lines) << c.level;
    EXPECT_EQ(bridge->queries, c.queries) << c.level;
    EXPECT_EQ(bridge->requested, c.requested ? "android.permission.POST_NOTIFICATIONS" : "") << c.level;
  }
  Loom::PermisionKit::SetBridge(nullptr);
  Loom::PermisionKit::RequestPushNotifications();  // no plug-in: nothing, no failure
}

TEST(LogKitTest, ANullLoggerInstallsADiscardingOne) {
  Loom::LogKit::SetLogger(nullptr);
  // Passing null does not leave a null logger behind, so callers can log without checking for one.
  ASSERT_NE(Loom::LogKit::Logger(), nullptr);
  EXPECT_NO_THROW(Loom::LogKit::E("dropped"));
  // Booleans are written with a capital letter, which the hasPermission lines in the permission
  // test also expect.
  EXPECT_EQ(Loom::LogKit::ToText(true), "True");
  EXPECT_EQ(Loom::LogKit::ToText(0.5f), "0.5");
}

}  // namespace
