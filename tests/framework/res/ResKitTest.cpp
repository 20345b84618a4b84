// The resource kit on real packages: tags and their release, failed loads under their tag, the
// default package as fallback, package initialisation and destruction, and cache clearing.
#include "framework/res/ResKit.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "framework/res/RemoteServices.h"
#include "platform/assets/Assets.h"
#include "platform/assets/Decoders.h"
#include "platform/core/Node.h"
#include "platform/core/Runtime.h"
#include "tests/support/LogCapture.h"
#include "tests/framework/res/StartupSupport.h"

namespace StartupTest {
namespace {

using Engine::Assets::TextAsset;
using Loom::ResKit;

// Drives one resource kit against packages packed from test assets, and judges it by what it
// returns, what it logs and how many handles, assets and bundles stay loaded. A test starts a
// package initialisation, steps the runtime until that operation is done and then loads through
// the kit, which files the handle under the caller's tag. Releasing a tag drops its handles and
// unloads what nothing else holds in the package. The fixture repacks the content and sets up a
// fresh kit for each test, so counts start from zero.
const std::string kA = "Assets/Kit/Texts/a.json";
const std::string kB = "Assets/Kit/Texts/b.txt";
// Loads only from OtherPackage, while a.json and b.txt load only from KitPackage; the tests use
// this to tell which package answered.
const std::string kC = "Assets/Kit/Other/c.json";
const std::string kStage = "Assets/Kit/Scenes/Stage.prefab";
const std::string kMissing = "Assets/Kit/Texts/missing.json";
// Compared with what the kit logs, so a change to that message has to be made here too.
constexpr const char* kNoPackage = "需要设置默认ResourcePackage，或者传入ResourcePackage";

class ResKitTest : public ::testing::Test {
 protected:
  // Runs once, before the first Pack: packing and loading read their keys from these settings, and
  // different keys would make the packed files unreadable.
  static void SetUpTestSuite() { UseTheGameSettingsFile(); }

  void SetUp() override {
    content.Pack({kKitContent});
    kit.Init(logs.Get());
  }
  // The kit is shut down while the runtime, the packed content and the log are still alive; as the
  // last member declared it is also the first destroyed.
  void TearDown() override { kit.Destroy(); }

  // Runs the initialisation to its end and gives the package (null when it failed).
  ResKit::Package Run(const ResKit::InitOperation& operation, const std::string& name) {
    // A null operation means the kit refused the request. It is reported here, and the return
    // below keeps the wait from dereferencing it.
    EXPECT_NE(operation, nullptr);
    if (!operation) return nullptr;
    EXPECT_TRUE(runtime.StepUntil([&] { return operation->IsDone(); }));
    return kit.TryGetPackage(name);
  }
  ResKit::Package Offline(const std::string& name) { return Run(kit.InitOfflinePackage(name), name); }
  ResKit::Package WithDefault() {
    auto package = Offline("KitPackage");
    kit.SetDefaultPackage(package);
    return package;
  }
  // Gives a marker for a failed load, so that the comparison shows a readable mismatch instead of
  // crashing on null.
  std::string Text(const std::shared_ptr<TextAsset>& asset) { return asset ? asset->Text() : "<null>"; }

  TestSupport::LogCapture logs;
  TestSupport::TestRuntime runtime;
  PackedContent content;
  ResKit kit;
};

TEST_F(ResKitTest, ATagHoldsEveryHandleLoadedUnderItUntilItIsReleased) {
  auto package = WithDefault();
  ASSERT_NE(package, nullptr);
  EXPECT_EQ(Text(kit.LoadAsset<TextAsset>(kA, "view")), "{\"greeting\": \"hello\"}\n");
  EXPECT_NE(kit.LoadAsset<TextAsset>(kA, "view"), nullptr);
  EXPECT_EQ(kit.LoadRawText(kB, "view"), "raw text");
  EXPECT_NE(kit.LoadAsset<TextAsset>(kA, "other"), nullptr);
  // Handles are counted per load, not per asset: a.json twice and b.txt once make 3, while the
  // package counts 2 assets.
  EXPECT_EQ(kit.CachedHandleCount("view"), 3u);
  EXPECT_EQ(package->LoadedAssetCount(), 2u);

  // Both handles of a.json go, but the other tag keeps the asset and its bundle loaded.
  kit.ReleaseAsset("view");
  EXPECT_EQ(kit.CachedHandleCount("view"), 0u);
  EXPECT_EQ(package->LoadedAssetCount(), 1u);
  EXPECT_EQ(package->LoadedBundleCount(), 1u);
  kit.ReleaseAsset("view");  // nothing left under it
  EXPECT_EQ(package->LoadedAssetCount(), 1u);

  kit.ReleaseAsset("other");
  EXPECT_EQ(package->LoadedAssetCount(), 0u);
  EXPECT_EQ(package->LoadedBundleCount(), 0u);
}

TEST_F(ResKitTest, FailedLoadsAreKeptUnderTheirTagAndGoWithIt) {
  auto package = WithDefault();
  EXPECT_EQ(kit.LoadAsset<TextAsset>(kMissing, "level"), nullptr);
  EXPECT_EQ(kit.LoadAsset<Engine::Node>(kA, "level"), nullptr);  // no template decoder for .json
  EXPECT_EQ(kit.LoadRawData(kMissing, "level"), std::nullopt);
  EXPECT_EQ(kit.CachedHandleCount("level"), 3u);
  // The missing path is asked for twice, as text and as raw data, and each request has its own
  // entry; with a.json as a node that makes 3.
  EXPECT_EQ(package->LoadedAssetCount(), 3u);  // the failed loads stay held by their handles
  kit.ReleaseAsset("level");
  EXPECT_EQ(package->LoadedAssetCount(), 0u);
}

TEST_F(ResKitTest, WithoutAnyPackageLoadsFailWithBothErrorsAndCacheNothing) {
  EXPECT_EQ(kit.LoadAsset<TextAsset>(kA, "view"), nullptr);
  EXPECT_EQ(logs.Count('E', kNoPackage), 1);
  EXPECT_EQ(logs.Count('E', "handle is null"), 1);
  EXPECT_EQ(kit.LoadRawText(kB, "view"), std::nullopt);
  auto task = kit.LoadAssetAsync<TextAsset>(kA, "view");
  // No frame is stepped first: the failure is there as soon as the call returns.
  EXPECT_THROW(task.Result(), std::runtime_error);
  auto raw = kit.LoadRawTextAsync(kB, "view");
  EXPECT_THROW(raw.Result(), std::runtime_error);
  EXPECT_EQ(kit.CachedHandleCount("view"), 0u);
  // One error for each of the four calls, synchronous or not: asset, raw text, asset task, raw
  // text task.
  EXPECT_EQ(logs.Count('E', kNoPackage), 4);
}

TEST_F(ResKitTest, ANameThatIsEmptyOrUnknownLoadsFromTheDefaultPackage) {
  WithDefault();
  auto other = Offline("OtherPackage");
  for (const char* name : {"", "NoSuchPackage"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Text(kit.LoadAsset<TextAsset>(kA, "t", std::string_view(name))), "{\"greeting\": \"hello\"}\n");
  }
  EXPECT_EQ(Text(kit.LoadAsset<TextAsset>(kC, "t", "OtherPackage")), "{\"other\": true}\n");
  EXPECT_EQ(kit.LoadAsset<TextAsset>(kA, "t", "OtherPackage"), nullptr);  // named packages do not fall back
  // The fallback goes one way: the default package does not look in OtherPackage for what it
  // lacks.
  EXPECT_EQ(kit.LoadAsset<TextAsset>(kC, "t"), nullptr);
}

TEST_F(ResKitTest, ReleaseUnloadsTheDefaultOrTheNamedPackageAndNothingForAnUnknownName) {
  auto package = WithDefault();
  auto other = Offline("OtherPackage");
  // Loaded around the kit: nothing holds them once the handles are gone.
  package->LoadAssetSync<TextAsset>(kA);
  other->LoadAssetSync<TextAsset>(kC);
  ASSERT_EQ(package->LoadedAssetCount(), 1u);

  kit.LoadAsset<TextAsset>(kB, "tag");
  // Dropping the handles and unloading are separate steps. The tag is emptied, but with an unknown
  // package name no unload follows, so a.json and b.txt both still count.
  kit.ReleaseAsset("tag", "NoSuchPackage");
  EXPECT_EQ(kit.CachedHandleCount("tag"), 0u);
  EXPECT_EQ(package->LoadedAssetCount(), 2u);

  // Even a tag without handles triggers the unload, here on the default package alone;
  // OtherPackage keeps its asset until it is named.
  kit.ReleaseAsset("never used");
  EXPECT_EQ(package->LoadedAssetCount(), 0u);
  EXPECT_EQ(other->LoadedAssetCount(), 1u);
  kit.ReleaseAsset("never used", "OtherPackage");
  EXPECT_EQ(other->LoadedAssetCount(), 0u);
}

TEST_F(ResKitTest, AsyncLoadsResumeInALaterFrameAndEndWithTheirTag) {
  auto package = WithDefault();
  auto asset = kit.LoadAssetAsync<TextAsset>(kA, "async");
  auto raw = kit.LoadRawTextAsync(kB, "async");
  EXPECT_FALSE(asset.IsCompleted());
  // The handles are filed when the load starts, not when it ends, which is why a release can reach
  // a load that is still running.
  EXPECT_EQ(kit.CachedHandleCount("async"), 2u);
  ASSERT_TRUE(runtime.StepUntil([&] { return asset.IsCompleted() && raw.IsCompleted(); }));
  EXPECT_EQ(Text(asset.Result()), "{\"greeting\": \"hello\"}\n");
  EXPECT_EQ(raw.Result(), "raw text");

  // A load whose tag is released while it runs ends with null.
  Offline("OtherPackage");
  auto released = kit.LoadAssetAsync<TextAsset>(kC, "gone", "OtherPackage");
  // No package is named, although the handle belongs to OtherPackage: the tag alone decides which
  // handles are dropped.
  kit.ReleaseAsset("gone");
  ASSERT_TRUE(runtime.StepUntil([&] { return released.IsCompleted(); }));
  EXPECT_EQ(released.Result(), nullptr);

  // A cancelled wait throws; the handle stays under its tag.
  Engine::CancellationSource cancel;
  // A null package argument also means the default package; without one, nothing would be filed
  // under the tag.
  auto cancelled = kit.LoadAssetAsync<TextAsset>(kMissing, "cancel", ResKit::Package(), cancel.Token());
  cancel.Cancel();
  ASSERT_TRUE(runtime.StepUntil([&] { return cancelled.IsCompleted(); }));
  EXPECT_TRUE(cancelled.IsCanceled());
  EXPECT_EQ(kit.CachedHandleCount("cancel"), 1u);
}

TEST_F(ResKitTest, ASceneStaysLoadedWhateverTagIsReleased) {
  WithDefault();
  auto load = kit.LoadSceneAsync(kStage, Engine::Assets::LoadSceneMode::Additive);
  ASSERT_TRUE(runtime.StepUntil([&] { return load.IsCompleted(); }));
  Engine::Scene* scene = load.Result();
  ASSERT_NE(scene, nullptr);
  EXPECT_NE(scene->Find("Stage/Floor"), nullptr);
  // Tries the scene's own path and the empty string as tags, then steps a frame so that an unload
  // put off until then would show.
  kit.ReleaseAsset(kStage);
  kit.ReleaseAsset("");
  runtime.Step();
  EXPECT_NE(scene->Find("Stage/Floor"), nullptr);
  // The scene that was already there and the one added to it.
  EXPECT_EQ(runtime.Runtime().Scenes().size(), 2u);
}

TEST_F(ResKitTest, InitialisingAPackageThatExistsGivesNullAndLeavesItAsItWas) {
  auto offline = Offline("KitPackage");
  ASSERT_NE(offline, nullptr);
  EXPECT_EQ(kit.InitOfflinePackage("KitPackage"), nullptr);
  EXPECT_EQ(kit.InitSimulatePackage("KitPackage"), nullptr);
  EXPECT_EQ(kit.InitHostPackage("KitPackage", "2"), nullptr);
  // The same object, not merely one of the same name, so packages already handed out stay valid.
  EXPECT_EQ(kit.TryGetPackage("KitPackage"), offline);
  EXPECT_EQ(offline->PlayMode(), Engine::Assets::EPlayMode::OfflinePlayMode);

  auto host = Run(kit.InitHostPackage("HostPackage", "3"), "HostPackage");
  ASSERT_NE(host, nullptr);
  auto remote = host->RemoteServices();
  EXPECT_EQ(kit.InitHostPackage("HostPackage", "4"), nullptr);
  EXPECT_EQ(host->RemoteServices(), remote);
  auto* addresses = dynamic_cast<Loom::RemoteServices*>(remote.get());
  ASSERT_NE(addresses, nullptr);
  // The refused request for "4" has not replaced the addresses made for "3".
  EXPECT_EQ(addresses->GetGeneration(), "3");
}

TEST_F(ResKitTest, APackageWhoseInitialisationFailedIsDestroyedSoTheNextRequestTriesAgain) {
  // Not in the built-in folder: the offline initialisation fails.
  auto failed = kit.InitOfflinePackage("AbsentPackage");
  EXPECT_EQ(Run(failed, "AbsentPackage"), nullptr);
  EXPECT_EQ(failed->Status(), Engine::Assets::EOperationStatus::Failed);
  EXPECT_EQ(logs.Count('E', "AbsentPackage failed to initialise"), 1);
  auto again = kit.InitOfflinePackage("AbsentPackage");
  // An existing package would have given null, so an operation here proves that the failed one was
  // removed.
  EXPECT_NE(again, nullptr);
  // Unsafe names never become packages, and the package system's error reaches the kit's logger.
  EXPECT_EQ(kit.InitOfflinePackage("../KitPackage"), nullptr);
  EXPECT_EQ(logs.Count('E', "not a safe name"), 1);
}

TEST_F(ResKitTest, DestroyingAPackageKeepsItsSandboxUnlessAskedToDeleteIt) {
  auto host = Run(kit.InitHostPackage("HostPackage", "1"), "HostPackage");
  ASSERT_NE(host, nullptr);
  // Written by hand so that the sandbox surely holds a file, whatever the package itself stores
  // there.
  const auto file = host->SandboxPath() / "Bundles" / "cached.bundle";
  ASSERT_TRUE(Engine::Files::WriteAtomic(file, "bytes"));

  kit.LoadAsset<TextAsset>(kA, "held", host);  // a handle of the package outlives it under its tag
  kit.DestroyPackage("HostPackage", false);
  EXPECT_EQ(kit.TryGetPackage("HostPackage"), nullptr);
  EXPECT_TRUE(Engine::Files::Exists(file));
  // Releasing a handle after its package was destroyed has to work, since tags are not emptied by
  // DestroyPackage.
  kit.ReleaseAsset("held");

  host = Run(kit.InitHostPackage("HostPackage", "1"), "HostPackage");
  ASSERT_NE(host, nullptr);
  kit.DestroyPackage("HostPackage", true);
  // The pointer held here keeps the destroyed package object alive, so its path can still be read.
  EXPECT_FALSE(Engine::Files::Exists(host->SandboxPath()));
}

TEST_F(ResKitTest, ClearAllCacheDeletesThePackageFoldersWithThePrefixOnly) {
  const fs::path root = ResKit::GetDefaultSandboxRoot();
  EXPECT_EQ(root, Engine::Paths::PersistentDataPath() / Engine::Assets::DefaultCacheFolderName());
  // A missing folder counts as success, as there is nothing to delete.
  EXPECT_TRUE(kit.ClearAllCache("ArtPackage_"));  // no cache root yet

  const std::set<std::string> all = {"ArtPackage_1", "ArtPackage_2", "ArtPackage_file", "RoomPackage_1"};
  struct Case {
    const char* prefix;
    bool result;
    std::set<std::string> left;
  } cases[] = {
      {"Nothing_", true, all},
      {"", false, all},
      {"ArtPackage_", true, {"ArtPackage_file", "RoomPackage_1"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prefix);
    Engine::Files::WriteAtomic(root / "ArtPackage_1" / "Bundles" / "a.bundle", "a");
    fs::create_directories(root / "ArtPackage_2");
    fs::create_directories(root / "RoomPackage_1");
    Engine::Files::WriteAtomic(root / "ArtPackage_file", "not a package folder");
    // Cleared in each round, so the counts after the loop cover the last case only.
    logs.Clear();

    EXPECT_EQ(kit.ClearAllCache(c.prefix), c.result);
    std::set<std::string> left;
    for (const auto& entry : fs::directory_iterator(root)) left.insert(entry.path().filename().string());
    EXPECT_EQ(left, c.left);
  }
  EXPECT_EQ(logs.Count('I', "vantryAssetCacheRoot: " + root.string()), 1);
  EXPECT_EQ(logs.Count('I', "Delete: ArtPackage_1"), 1);
  EXPECT_EQ(logs.Count('I', "Delete: ArtPackage_2"), 1);
  // Matches any deletion line; exactly 2 means that nothing beyond the two folders was reported as
  // deleted.
  EXPECT_EQ(logs.Count('I', "Delete: "), 2);
}

}  // namespace
}  // namespace StartupTest
