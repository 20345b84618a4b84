// Editor-simulate play mode: assets read straight from the asset roots.
#include "tests/platform/assets/PackageFixture.h"

#include <cstdlib>

#include "platform/core/Node.h"
#include "tests/support/ScopedEnv.h"

namespace AssetsTest {
namespace {

class SimulateTest : public PackageTest {
 protected:
  // Starts each test without the variable, so a value from the surrounding shell can't decide
  // which roots are used.
  TestSupport::ScopedEnv roots{"MARIGOLD_ASSET_ROOTS", nullptr};
  TestSupport::TempDir root;
};

TEST_F(SimulateTest, ReadsTheCurrentFilesOfTheRootsWithoutPacking) {
  root.Write("packages.json", R"({"packages": [{"name": "Sim", "generation": "7", "folders": ["Assets/S/Views"]}]})");
  const auto file = root.Write("S/Views/Hello.txt", "first");
  // The root goes straight into the parameters and Pack() is never called; the manifest's
  // generation "7" comes back as the package version.
  auto package = Init("Sim", EditorSimulateModeParameters{{root.Path()}});
  EXPECT_EQ(package->PlayMode(), EPlayMode::EditorSimulateMode);
  EXPECT_EQ(package->GetPackageVersion(), "7");
  EXPECT_TRUE(package->CheckLocationValid("Assets/S/Views/Hello.txt"));
  auto first = package->LoadAssetSync<TextAsset>("Assets/S/Views/Hello.txt");
  EXPECT_EQ(first->GetAsset<TextAsset>()->Text(), "first");

  root.Write("S/Views/Hello.txt", "edited");
  // The handle is dropped and unused assets are unloaded first; otherwise the text loaded earlier
  // could answer the next load and hide the edit.
  first.reset();
  package->UnloadUnusedAssets();
  auto edited = package->LoadAssetSync<TextAsset>("Assets/S/Views/Hello.txt");
  EXPECT_EQ(edited->GetAsset<TextAsset>()->Text(), "edited");
  // Holds even while the edited asset is still loaded, as this mode reads files and opens no
  // bundles.
  EXPECT_EQ(package->LoadedBundleCount(), 0u);
  EXPECT_EQ(package->LoadAssetSync<TextAsset>("Assets/S/Other.txt")->Status(), EOperationStatus::Failed);
}

TEST_F(SimulateTest, FindsTheRootsThroughTheEnvironment) {
  root.Write("packages.json", R"({"packages": [{"name": "Env", "generation": "1", "folders": ["Assets/E"]}]})");
  root.Write("E/a.json", "{}");
  // The value is a colon-separated list, and a root that does not exist must not stop the search
  // from reaching the next one.
  roots.Set(("/nonexistent:" + root.Path().string()).c_str());
  auto package = Init("Env", EditorSimulateModeParameters{});
  EXPECT_EQ(package->LoadAssetSync<TextAsset>("Assets/E/a.json")->Status(), EOperationStatus::Succeed);
}

TEST_F(SimulateTest, DefaultsToTheProjectAssetsFolder) {
  // Neither a parameter nor the variable names a root here, which leaves the project's own folder.
  auto package = Init("DefaultPackage", EditorSimulateModeParameters{});
  auto root = package->LoadAssetSync<Engine::Node>("Assets/Marigold/Bundles/Root/Root.prefab");
  ASSERT_TRUE(root->GetAsset<Engine::Node>()) << root->LastError();
  EXPECT_EQ(root->GetAsset<Engine::Node>()->Name(), "Root");
}

TEST_F(SimulateTest, AnUnlistedPackageOrAMissingFolderFailsTheInitialisation) {
  root.Write("packages.json", R"({"packages": [{"name": "Gap", "generation": "1", "folders": ["Assets/Nowhere"]}]})");
  // The package is listed but its folder was never written; the log must name that folder so the
  // gap can be found.
  Init("Gap", EditorSimulateModeParameters{{root.Path()}}, EOperationStatus::Failed);
  EXPECT_TRUE(logger->Contains("Assets/Nowhere"));
  Init("Unlisted", EditorSimulateModeParameters{{root.Path()}}, EOperationStatus::Failed);
}

}  // namespace
}  // namespace AssetsTest
