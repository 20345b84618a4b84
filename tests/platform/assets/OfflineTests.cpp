// Offline play mode: packages from the built-in folder, every asset type, handles and unloading.
#include "tests/platform/assets/PackageFixture.h"

#include "platform/core/Node.h"
#include "platform/core/Runtime.h"

namespace AssetsTest {
namespace {

// Stands in for the render library's picture type.
struct FakeTexture {
  // The length of the data the decoder was given; comparing it with the content file shows that
  // the whole picture arrived.
  std::size_t pngBytes = 0;
};

// The marker for a missing file differs from the empty string that tests use for a failed load, so
// two failures cannot compare as equal.
std::string ContentFile(const std::string& relative) {
  return Engine::Files::ReadAll(kContent / relative).value_or("<missing>");
}

// Packs the test content before each test, so a package can be opened from the built-in folder
// straight away. The decoder registered here turns .png files into FakeTexture, which lets the
// tests cover typed loading without a renderer.
class OfflineTest : public PackageTest {
 protected:
  void SetUp() override {
    PackageTest::SetUp();
    Engine::AssetDecoders::Register<FakeTexture>(".png", [](const std::string& bytes, std::string_view) {
      // Returns null unless the bytes begin with the PNG signature, so garbled data makes the load
      // fail instead of producing a picture.
      return bytes.rfind("\x89PNG", 0) == 0 ? std::make_shared<FakeTexture>(FakeTexture{bytes.size()}) : nullptr;
    });
    Pack();
  }
};

TEST_F(OfflineTest, LoadsEveryAssetTypeItWasPackedWith) {
  auto package = InitOffline("DefaultPackage");
  ASSERT_TRUE(package);
  EXPECT_EQ(package->PlayMode(), EPlayMode::OfflinePlayMode);
  EXPECT_EQ(package->GetPackageVersion(), "1");

  auto root = package->LoadAssetSync<Engine::Node>("Assets/Test/Root/Root.prefab");
  ASSERT_EQ(root->Status(), EOperationStatus::Succeed) << root->LastError();
  auto node = root->GetAsset<Engine::Node>();
  ASSERT_TRUE(node);
  EXPECT_EQ(node->Name(), "Root");
  ASSERT_EQ(node->Children().size(), 1u);
  EXPECT_EQ(node->Children()[0]->Name(), "btn_close");

  // These three extensions all load as TextAsset. Comparing Bytes with the source file shows that
  // nothing is converted on the way, not even for the binary blob.
  for (const char* path : {"Root/Config.json", "Root/Readme.txt", "Root/Blob.bytes"}) {
    auto text = package->LoadAssetSync<TextAsset>(std::string("Assets/Test/") + path);
    ASSERT_TRUE(text->GetAsset<TextAsset>()) << path << ": " << text->LastError();
    EXPECT_EQ(text->GetAsset<TextAsset>()->Bytes(), ContentFile(std::string("Test/") + path)) << path;
  }

  // A raw load skips the decoders and hands out the stored bytes, so it works for a .png without
  // naming a picture type.
  auto raw = package->LoadRawFileSync("Assets/Test/Art/red.png");
  EXPECT_EQ(raw->GetRawFileData().value_or(""), ContentFile("Test/Art/red.png"));

  auto texture = package->LoadAssetSync<FakeTexture>("Assets/Test/Art/blue.png");
  ASSERT_TRUE(texture->GetAsset<FakeTexture>()) << texture->LastError();
  EXPECT_EQ(texture->GetAsset<FakeTexture>()->pngBytes, ContentFile("Test/Art/blue.png").size());
  // Asked for as another type, the same file is another asset.
  EXPECT_EQ(texture->GetAsset<TextAsset>(), nullptr);
}

TEST_F(OfflineTest, FailedLoadsStillGiveHandlesThatSayWhy) {
  auto package = InitOffline("DefaultPackage");
  struct Case {
    const char* path;
    // The type is chosen at run time through the overload that takes a type_index, which lets one
    // loop cover several asset types.
    std::type_index type;
    const char* reason;
  };
  // Two different reasons are covered: the path is not in this package's manifest, or the file is
  // there but has no decoder for the pair of extension and type.
  const std::vector<Case> cases = {
      {"Assets/Test/Root/Missing.json", typeid(TextAsset), "no such asset"},
      {"Assets/Test/Level/Level.json", typeid(TextAsset), "no such asset"},  // another package's asset
      {"Assets/Test/Art/red.png", typeid(TextAsset), "no decoder"},
      {"Assets/Test/Root/Readme.txt", typeid(FakeTexture), "no decoder"},
  };
  for (const auto& c : cases) {
    auto handle = package->LoadAssetSync(c.path, c.type);
    EXPECT_EQ(handle->Status(), EOperationStatus::Failed) << c.path;
    EXPECT_NE(handle->LastError().find(c.reason), std::string::npos) << c.path << ": " << handle->LastError();
    EXPECT_EQ(handle->AssetObject(), nullptr);
    EXPECT_TRUE(logger->Contains(c.path));
  }
  EXPECT_FALSE(package->LoadRawFileSync("Assets/Test/Root/Missing.json")->GetRawFileData());
}

TEST_F(OfflineTest, DamagedBundlesAndWrongKeysFailTheLoadNotTheGame) {
  auto manifest = Engine::Files::ReadAll(Builtin() / "Packages/DefaultPackage/DefaultPackage_1.json");
  std::string error;
  auto parsed = PackageManifest::Parse(manifest.value_or(""), error);
  ASSERT_TRUE(parsed) << error;
  const auto* bundle = parsed->FindBundleOfAsset("Assets/Test/Art/red.png");
  ASSERT_NE(bundle, nullptr);

  // The file itself is intact here, so the load gets past the CRC32 check and fails only when the
  // wrongly decrypted bytes are read as a bundle. The damaged file further down is caught earlier,
  // by the CRC32.
  auto wrongKeys = InitOffline("DefaultPackage", {0x11, 0x22});
  auto garbled = wrongKeys->LoadAssetSync<FakeTexture>("Assets/Test/Art/red.png");
  EXPECT_EQ(garbled->Status(), EOperationStatus::Failed);
  EXPECT_NE(garbled->LastError().find("cannot be read"), std::string::npos) << garbled->LastError();
  // The name must be free again before the package can be opened with the right keys, because
  // CreatePackage gives null for a name in use.
  DestroyPackage("DefaultPackage");

  const auto file = Builtin() / "Packages/DefaultPackage" / bundle->fileName;
  auto bytes = Engine::Files::ReadAll(file).value();
  bytes[bytes.size() / 2] ^= 0x01;
  ASSERT_TRUE(Engine::Files::WriteAtomic(file, bytes));
  auto damaged = InitOffline("DefaultPackage");
  auto handle = damaged->LoadAssetSync<FakeTexture>("Assets/Test/Art/red.png");
  EXPECT_NE(handle->LastError().find("CRC32"), std::string::npos) << handle->LastError();
  EXPECT_TRUE(Engine::Files::Exists(file));  // the built-in folder is never changed
}

TEST_F(OfflineTest, InitialisationFailsForPackagesThatAreNotBuiltIn) {
  auto package = Init("LevelPackage", OfflinePlayModeParameters{std::make_shared<Loom::DecryptoHTXOR>(kKeys)},
                      EOperationStatus::Failed);
  EXPECT_EQ(package->InitializeStatus(), EOperationStatus::Failed);
  // A package whose initialisation failed can still be asked for assets: the caller gets a failed
  // handle, not a null one.
  EXPECT_EQ(package->LoadAssetSync<TextAsset>("Assets/Test/Level/Level.json")->Status(), EOperationStatus::Failed);
  EXPECT_EQ(CreatePackage("../DefaultPackage"), nullptr);
  EXPECT_EQ(CreatePackage("LevelPackage"), nullptr);  // taken
}

// The parameters are taken by value because the coroutine outlives the call. A reference to the
// string made from the caller's literal would dangle after the first suspension. A failed load
// comes back as text in angle brackets, not as an exception.
Engine::Task<std::string> LoadText(std::shared_ptr<ResourcePackage> package, std::string path) {
  auto handle = package->LoadAssetAsync<TextAsset>(path);
  co_await *handle;
  auto text = handle->GetAsset<TextAsset>();
  co_return text ? text->Text() : "<failed: " + handle->LastError() + ">";
}

TEST_F(OfflineTest, AsyncLoadsFinishInALaterFrameAndCanBeAwaited) {
  auto package = InitOffline("DefaultPackage");
  auto handle = package->LoadRawFileAsync("Assets/Test/Root/Readme.txt");
  auto task = LoadText(package, "Assets/Test/Root/Config.json");
  // Nothing finishes inside the call that starts it, so there is still time to attach a callback.
  // One frame then completes both the handle and the awaiting task.
  EXPECT_FALSE(handle->IsDone());
  EXPECT_FALSE(task.IsCompleted());
  bool completed = false;
  handle->AddCompleted([&] { completed = true; });
  Frame();
  EXPECT_TRUE(completed);
  EXPECT_EQ(handle->GetRawFileText().value_or(""), ContentFile("Test/Root/Readme.txt"));
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(task.Result(), ContentFile("Test/Root/Config.json"));
}

TEST_F(OfflineTest, HandlesShareTheAssetAndKeepItsBundleUntilTheLastIsReleased) {
  auto package = InitOffline("DefaultPackage");
  auto first = package->LoadAssetSync<TextAsset>("Assets/Test/Root/Config.json");
  auto second = package->LoadAssetSync<TextAsset>("Assets/Test/Root/Config.json");
  auto other = package->LoadAssetSync<FakeTexture>("Assets/Test/Art/red.png");
  // Each load gives a handle of its own, while both point to one decoded asset. The count of two
  // bundles stems from Config.json and red.png lying in different ones.
  EXPECT_NE(first->Id(), second->Id());
  EXPECT_EQ(first->GetAsset<TextAsset>(), second->GetAsset<TextAsset>());
  EXPECT_EQ(package->LoadedBundleCount(), 2u);

  // With its one handle released, the bundle of red.png is free to go; Config.json still has a
  // second handle. The counts are checked after UnloadUnusedAssets, which does the unloading.
  other->Release();
  first->Release();
  first->Release();  // a second release does nothing
  EXPECT_FALSE(first->IsValid());
  EXPECT_EQ(first->GetAsset<TextAsset>(), nullptr);
  package->UnloadUnusedAssets();
  EXPECT_EQ(package->LoadedBundleCount(), 1u);  // `second` still holds the root bundle
  EXPECT_TRUE(second->GetAsset<TextAsset>());

  second.reset();  // dropping a handle releases it
  package->UnloadUnusedAssets();
  EXPECT_EQ(package->LoadedBundleCount(), 0u);
  EXPECT_EQ(package->LoadedAssetCount(), 0u);
}

TEST_F(OfflineTest, HandlesStaySafeAfterThePackageIsDestroyed) {
  auto package = InitOffline("DefaultPackage");
  auto held = package->LoadAssetSync<TextAsset>("Assets/Test/Root/Config.json");
  // No frame runs between this call and the destruction, so the load is certain to be still
  // waiting when its package goes away.
  auto pending = LoadText(package, "Assets/Test/Root/Readme.txt");
  DestroyPackage("DefaultPackage");
  EXPECT_FALSE(ContainsPackage("DefaultPackage"));
  EXPECT_FALSE(held->IsValid());
  EXPECT_EQ(held->GetAsset<TextAsset>(), nullptr);
  // Releasing and dropping a handle whose package is already destroyed must both be harmless.
  held->Release();
  held.reset();
  ASSERT_TRUE(pending.IsCompleted());  // the waiting load ends, as a failure
  EXPECT_NE(pending.Result().find("destroyed"), std::string::npos) << pending.Result();
  // The test still owns the package object, so it can be called after its removal; the load then
  // fails instead of reviving the package.
  auto late = package->LoadAssetSync<TextAsset>("Assets/Test/Root/Config.json");
  EXPECT_EQ(late->Status(), EOperationStatus::Failed);
  // Runs one more frame so that work left over from the destroyed package would show itself here.
  Frame();
  package.reset();
}

TEST_F(OfflineTest, ScenesAreTemplatesMadeIntoRuntimeScenes) {
  auto package = InitOffline("DefaultPackage");
  auto scene = package->LoadSceneAsync("Assets/Test/Root/Root.prefab", LoadSceneMode::Additive, /*suspendLoad=*/true);
  // Three frames are more than the load needs, as the single frame after UnSuspend shows. The
  // suspension alone keeps it from ending.
  for (int i = 0; i < 3; ++i) Frame();
  EXPECT_FALSE(scene->IsDone());  // suspended
  scene->UnSuspend();
  Frame();
  ASSERT_EQ(scene->Status(), EOperationStatus::Succeed) << scene->LastError();
  ASSERT_NE(scene->GetScene(), nullptr);
  ASSERT_EQ(scene->GetScene()->Roots().size(), 1u);
  EXPECT_EQ(scene->GetScene()->Roots()[0]->Name(), "Root");

  auto missing = package->LoadSceneAsync("Assets/Test/Root/None.prefab");
  Frame();
  Frame();
  EXPECT_EQ(missing->Status(), EOperationStatus::Failed);
}

}  // namespace
}  // namespace AssetsTest
