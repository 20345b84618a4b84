// What the build leaves behind (<build>/bin/builtin and <build>/cdn, made by the `packages`
// target) loads in offline mode and from a content host serving <build>/cdn.
#include "tests/platform/assets/PackageFixture.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "framework/core/Define.h"
#include "platform/core/Node.h"
#include "platform/core/Settings.h"
#include "tests/support/LoopbackServer.h"

namespace AssetsTest {
namespace {

// Points the built-in path, settings and keys at a real build's output for each test, and skips
// the test when no packed build is there.
class BuildOutputTest : public PackageTest {
 protected:
  void SetUp() override {
    PackageTest::SetUp();
    // The environment variable wins over the compiled-in folder; an empty value counts as unset.
    const char* build = std::getenv("MARIGOLD_BUILD_DIR");
    if (build == nullptr || *build == '\0') build = MARIGOLD_BINARY_DIR;
    if (!Engine::Files::Exists(fs::path(build) / "bin/builtin/Packages"))
      GTEST_SKIP() << "no packed build output (build the `packages` target)";
    buildDir = build;
    // The game's own settings and keys, as the built-in folder ships them.
    Engine::Paths::SetBuiltinPath(buildDir / "bin/builtin");
    // Both reloads must come after the path change, as they read from the folder it names.
    Engine::Settings::Reload();
    Loom::Define::Crypto::Reload();
  }
  void TearDown() override {
    PackageTest::TearDown();
    // Runs after a skipped setup too. The keys are reloaded last, once the settings have been
    // replaced by an empty object, so the build's keys do not stay in use.
    Engine::Settings::OverrideForTests(nlohmann::json::object());
    Loom::Define::Crypto::Reload();
  }
  fs::path buildDir;
};

TEST_F(BuildOutputTest, TheDefaultPackageLoadsOffline) {
  // A missing or nameless setting ends as an empty name, which stops the test before the package
  // is opened.
  auto setting = nlohmann::json::parse(Engine::Paths::LoadBuiltinResource("GameSetting").value_or("{}"));
  const std::string name = setting.value("defaultPackageName", "");
  ASSERT_FALSE(name.empty());
  auto package = Init(name, OfflinePlayModeParameters{std::make_shared<Loom::DecryptoHTXOR>()});
  auto root = package->LoadAssetSync<Engine::Node>("Assets/Marigold/Bundles/Root/Root.prefab");
  EXPECT_TRUE(root->GetAsset<Engine::Node>()) << root->LastError();
}

TEST_F(BuildOutputTest, EveryPackageDownloadsFromTheContentHost) {
  TestSupport::LoopbackServer server;
  server.ServeFolder("/Bundles", buildDir / "cdn/Bundles");
  // Folders must be listed too, since each folder's name is taken as a package name.
  const auto packages = Engine::Files::Enumerate(buildDir / "cdn/Bundles/Android", false, /*filesOnly=*/false);
  ASSERT_FALSE(packages.empty());
  for (const auto& folder : packages) {
    const std::string name = folder.filename().string();
    HostPlayModeParameters host;
    host.decryptionServices = std::make_shared<Loom::DecryptoHTXOR>();
    host.remoteServices = std::make_shared<HostAddresses>(server.BaseUrl(), server.BaseUrl(), name);
    auto package = Init(name, host);
    // Each step needs the one before: the version names the manifest, and the manifest must be
    // active before the downloader is made.
    auto version = package->RequestPackageVersionAsync(false);
    ASSERT_TRUE(PumpUntil([&] { return version->IsDone(); }));
    ASSERT_EQ(version->Status(), EOperationStatus::Succeed) << name << ": " << version->Error();
    auto manifest = package->UpdatePackageManifestAsync(version->PackageVersion());
    ASSERT_TRUE(PumpUntil([&] { return manifest->IsDone(); }));
    ASSERT_EQ(manifest->Status(), EOperationStatus::Succeed) << name << ": " << manifest->Error();
    auto downloader = package->CreateResourceDownloader(10, 3, 60);
    downloader->BeginDownload();
    ASSERT_TRUE(PumpUntil([&] { return downloader->IsDone(); }));
    ASSERT_EQ(downloader->Status(), EOperationStatus::Succeed) << name << ": " << downloader->Error();
    // Loading one asset opens its whole bundle, so the first of each is enough to show that every
    // downloaded bundle can be read.
    for (const auto& bundle : package->ActiveManifest()->Bundles()) {
      auto raw = package->LoadRawFileSync(bundle.assets.front());
      EXPECT_TRUE(raw->GetRawFileData()) << bundle.assets.front() << ": " << raw->LastError();
    }
  }
}

}  // namespace
}  // namespace AssetsTest
