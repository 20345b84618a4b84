/*
 * Points process-wide state (settings, crypto, built-in path, game settings) at the build folder
 * and serves the bundles from the loopback host; TearDown undoes this. StartApp makes the
 * application node and redirects its content URLs, and InitDefaultPackage then needs the resource
 * kit passed to StartApp.
 */
#include "tests/support/PackedContentTest.h"

#include "framework/core/App.h"
#include "framework/core/Define.h"
#include "framework/res/BuildinQueryServices.h"
#include "framework/res/GameSetting.h"
#include "framework/res/ResKit.h"
#include "platform/assets/Assets.h"
#include "platform/core/MainThread.h"
#include "platform/core/Paths.h"
#include "platform/core/Settings.h"

namespace TestSupport {

namespace fs = std::filesystem;

void PackedContentTest::SetUp() {
  if (!fs::exists(Builtin() / "Resources" / "GameSetting.json"))
    GTEST_SKIP() << "no packed content: build the packages target first";
  // Set before the first global change: gtest runs TearDown after a skip and after a failed SetUp
  // alike, and only the second has something to undo.
  _prepared = true;
  Engine::MainThread::MarkCurrentAsMain();
  // The variable goes in before the reloads, so that they can see it.
  _settings.emplace("MARIGOLD_SETTINGS", (Builtin() / "Resources" / "Settings.json").string());
  Engine::Settings::Reload();
  Loom::Define::Crypto::Reload();
  Engine::Paths::SetBuiltinPath(Builtin());
  Loom::GameSettingData::Reload();
  Loom::StreamingAssetsHelper::Reset();
  ASSERT_TRUE(host.ServeFolder("/Bundles", Cdn() / "Bundles"));
}

void PackedContentTest::TearDown() {
  if (!_prepared) return;
  Engine::Assets::Shutdown();
  Loom::App::SetStartUpLogger(nullptr);
  Loom::App::SetKitMakers({});
  Loom::GameSettingData::Reload();
  Loom::StreamingAssetsHelper::Reset();
  Engine::Paths::SetBuiltinPath({});
  // Destroying the ScopedEnv brings the old variable back before the reloads below.
  _settings.reset();
  Engine::Settings::Reload();
  Loom::Define::Crypto::Reload();
}

Engine::NodePtr PackedContentTest::StartApp(const Loom::KitMakers& kits) {
  Loom::App::SetStartUpLogger(logs.Get());
  Loom::App::SetKitMakers(kits);
  Loom::App::SetLaunchProcedure(std::nullopt);
  Engine::NodePtr app = Engine::Node::Create("App");
  app->AddComponent<Loom::App>("Marigold");
  Loom::GameSettingData::Setting()->SetCdnUrl(host.BaseUrl());
  Loom::GameSettingData::Setting()->SetCdnUrlFallback(host.BaseUrl());
  return app;
}

void PackedContentTest::InitDefaultPackage() {
  auto* res = Loom::App::Res();
  ASSERT_NE(res, nullptr);
  auto init = res->InitOfflinePackage("DefaultPackage");
  ASSERT_TRUE(init);
  // The frame limit of StepUntil turns an operation that never ends into a failure, not a hang.
  ASSERT_TRUE(runtime.StepUntil([&] { return init->IsDone(); }));
  ASSERT_EQ(init->Status(), Engine::Assets::EOperationStatus::Succeed) << init->Error();
  res->SetDefaultPackage(res->TryGetPackage("DefaultPackage"));
}

}  // namespace TestSupport
