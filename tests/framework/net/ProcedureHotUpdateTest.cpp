// The hot-update procedure on a package built by the packing tool and a content host on
// 127.0.0.1: up to date, downloads, and a version request that fails.
#include "framework/res/ProcedureHotUpdate.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <typeindex>

#include "framework/core/App.h"
#include "framework/res/ProcedureGame.h"
#include "framework/res/ResKit.h"
#include "platform/core/Node.h"
#include "tests/framework/net/NetTestSupport.h"
#include "tests/framework/res/StartupSupport.h"
#include "tests/support/LoopbackServer.h"

namespace NetTest {
namespace {

using Loom::App;
using Loom::ProcedureHotUpdate;
namespace fs = std::filesystem;

// Path of the version file on the main host. The failing test puts "/fallback" in front of it to
// name the same file on the second host.
const std::string kVersionPath = "/Bundles/Android/KitPackage/KitPackage.version";
// Log lines of the update in step order, and the tests rely on the index. An up-to-date package
// logs 0 to 2, a download logs all four, and a failed version request stops after 0.
const char* const kProgress[] = {"更新Package Version...", "更新资源清单...", "创建补丁下载器...",
                                 "开始下载补丁文件..."};

class ProcedureHotUpdateTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { StartupTest::UseTheGameSettingsFile(); }

  // The order matters: Pack comes before the edit of GameSetting.json among the packed files, and
  // Forget comes after it. The host addresses can only be written here because they come from the
  // running server. Both addresses serve the same folder.
  void SetUp() override {
    content.Pack({StartupTest::kKitContent});
    server.ServeFolder("/Bundles", content.Cdn() / "Bundles");
    server.ServeFolder("/fallback/Bundles", content.Cdn() / "Bundles");
    const auto settingPath = content.Builtin() / "Resources" / "GameSetting.json";
    // A settings file that cannot be read counts as an empty object, so the two host entries are
    // still written.
    auto setting = nlohmann::json::parse(Engine::Files::ReadAll(settingPath).value_or("{}"));
    setting["cdnUrl"] = server.BaseUrl();
    setting["cdnUrlFallback"] = server.Url("/fallback");
    ASSERT_TRUE(Engine::Files::WriteAtomic(settingPath, setting.dump()));
    StartupTest::PackedContent::Forget();
    App::SetStartUpLogger(log.Get());
    Loom::App::SetKitMakers({.res = &Loom::ResKit::Maker()});
  }
  void TearDown() override {
    // The node is destroyed and one more frame runs while the logger is still set. Only then is
    // the logger cleared, because it points into this fixture's own log.
    if (appNode && !appNode->IsDestroyed()) {
      Engine::Destroy(appNode.get());
      runtime.Step();
    }
    App::SetStartUpLogger(nullptr);
    App::SetKitMakers({});
  }

  // Nothing of the package ships: every bundle comes from the content host.
  void ShipNothing() {
    // Call this before StartWithHostPackage, so that the package starts without shipped files. The
    // folder and the list of built-in files are emptied together so that they agree.
    ASSERT_TRUE(Engine::Files::DeleteRecursive(content.Builtin() / "Packages" / "KitPackage"));
    ASSERT_TRUE(Engine::Files::WriteAtomic(content.Builtin() / "Resources" / "BuildinFileManifest.json",
                                           R"({"BuildinFiles": []})"));
    StartupTest::PackedContent::Forget();
  }
  void StartWithHostPackage() {
    appNode = Engine::Node::Create("App");
    appNode->AddComponent<App>("Marigold");
    auto init = App::Res()->InitHostPackage("KitPackage", "1");
    ASSERT_NE(init, nullptr);
    // The operation finishes over several frames, so the runtime has to be stepped before the
    // package can be looked up.
    ASSERT_TRUE(runtime.StepUntil([&] { return init->IsDone(); }));
    ASSERT_NE(App::Res()->TryGetPackage("KitPackage"), nullptr);
  }
  // With no current state this gives the type of void, which equals no procedure, so InGame is
  // simply false.
  std::type_index Current() const { return App::Procedure()->GetCurrStateType().value_or(typeid(void)); }
  bool InGame() const { return Current() == std::type_index(typeid(Loom::ProcedureGame)); }
  // Steps until the package system is quiet for a while (the update went as far as it can).
  void Settle() {
    // Counts quiet frames in a row; a running operation sets the count back to 0. If the last one
    // is seen in frame 39, frames 40 to 189 are quiet and the loop ends after 190 steps. The limit
    // of 2000 frames ends the wait without failing the test.
    for (int frame = 0, quiet = 0; frame < 2000 && quiet < 150; ++frame) {
      runtime.Step();
      quiet = Engine::Assets::RunningOperationCount() == 0 ? quiet + 1 : 0;
      // Gives the server's replies real time to arrive between frames.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }

  SharedLog log;
  TestSupport::TestRuntime runtime;
  StartupTest::PackedContent content;
  TestSupport::LoopbackServer server;
  Engine::NodePtr appNode;
};

TEST_F(ProcedureHotUpdateTest, APackageThatIsUpToDateGoesStraightToTheGame) {
  StartWithHostPackage();
  App::ChangeProcedure<ProcedureHotUpdate>({std::string("KitPackage")});
  ASSERT_TRUE(runtime.StepUntil([&] { return InGame(); }));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(log.Count('E', kProgress[i]), 1) << kProgress[i];
  EXPECT_EQ(log.Count('E', kProgress[3]), 0);
  EXPECT_EQ(log.Count('E', "没有下载文件"), 1);
  EXPECT_EQ(App::GetProcedure<ProcedureHotUpdate>()->PackageVersion(), "1");
}

TEST_F(ProcedureHotUpdateTest, MissingFilesAreDownloadedAndUnusedCacheFilesRemovedBeforeTheGame) {
  ShipNothing();
  StartWithHostPackage();
  auto package = App::Res()->TryGetPackage("KitPackage");
  // No bundle of the manifest has this name, so the update has to remove the file. It is written
  // before the procedure starts.
  const fs::path stale = package->SandboxPath() / "Bundles" / "stale.bundle";
  ASSERT_TRUE(Engine::Files::WriteAtomic(stale, "old"));

  App::ChangeProcedure<ProcedureHotUpdate>({std::string("KitPackage")});
  ASSERT_TRUE(runtime.StepUntil([&] { return InGame(); }));
  for (const char* progress : kProgress) EXPECT_EQ(log.Count('E', progress), 1) << progress;
  EXPECT_EQ(log.Count('E', "需要下载的文件数量："), 1);
  ASSERT_NE(package->ActiveManifest(), nullptr);
  for (const auto& bundle : package->ActiveManifest()->Bundles()) EXPECT_TRUE(package->IsBundleCached(bundle));
  EXPECT_FALSE(fs::exists(stale));
}

TEST_F(ProcedureHotUpdateTest, AFailedVersionRequestStopsTheUpdateWhereItIs) {
  StartWithHostPackage();
  // Both hosts have to fail, since the settings name a fallback that serves the same version file.
  server.FailNext(kVersionPath, 503, 100);
  server.FailNext("/fallback" + kVersionPath, 503, 100);
  App::ChangeProcedure<ProcedureHotUpdate>({std::string("KitPackage")});
  Settle();
  // The procedure stays the current state, and the missing second progress line shows that the
  // manifest step was not reached.
  EXPECT_EQ(Current(), std::type_index(typeid(ProcedureHotUpdate)));
  EXPECT_EQ(log.Count('E', kProgress[0]), 1);
  EXPECT_EQ(log.Count('E', kProgress[1]), 0);
}

TEST_F(ProcedureHotUpdateTest, AnEntryWithoutAPackageStartsNothing) {
  StartWithHostPackage();
  // Without the argument the state still changes, but it logs one error and never reaches the
  // version step.
  App::ChangeProcedure<ProcedureHotUpdate>();
  Settle();
  EXPECT_EQ(Current(), std::type_index(typeid(ProcedureHotUpdate)));
  EXPECT_EQ(log.Count('E', "needs the package name"), 1);
  EXPECT_EQ(log.Count('E', kProgress[0]), 0);
}

}  // namespace
}  // namespace NetTest
