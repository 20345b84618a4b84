// The packing tool: output layout, scrambled bundles, the built-in file manifest, failures and
// the executable's up-to-date check.
#include <gtest/gtest.h>

#include <cstdio>
#include <nlohmann/json.hpp>

#include "framework/res/HTXOR.h"
#include "platform/assets/Archive.h"
#include "platform/assets/Manifest.h"
#include "platform/core/Paths.h"
#include "tests/support/TempDir.h"
#include "tools/pack/Pack.h"

namespace {

namespace fs = std::filesystem;
using namespace Engine::Assets;

const fs::path kContent = MARIGOLD_TEST_CONTENT;
// These are 33 and 158 in decimal, the two numbers the tool test writes into its settings file.
// Change them together, or that test can no longer decrypt what the tool packed.
constexpr Loom::HTXORKeys kKeys{0x21, 0x9e};

// GoogleTest builds a new fixture for each test, so tests do not see each other's output. Calls to
// Pack within one test share the same folders, which lets a test check what a later pack does to
// earlier output.
class PackTest : public ::testing::Test {
 protected:
  Tools::Pack::PackResult Pack(std::vector<fs::path> roots = {kContent}) {
    return Tools::Pack::BuildPackages(
        {std::move(roots), out / "builtin", out / "cdn", std::make_shared<Loom::EncryptoHTXOR>(kKeys)});
  }
  fs::path CdnPackage(const std::string& name) const { return out / "cdn" / "Bundles" / "Android" / name; }
  // The version file is read first because its text is part of the manifest's file name. A file
  // that cannot be read counts as empty text. If parsing fails, the test is marked failed but goes
  // on with an empty manifest.
  PackageManifest ManifestAt(const fs::path& folder, const std::string& name) {
    const auto version = Engine::Files::ReadAll(folder / VersionFileName(name)).value_or("");
    std::string error;
    auto manifest =
        PackageManifest::Parse(Engine::Files::ReadAll(folder / ManifestFileName(name, version)).value_or(""), error);
    EXPECT_TRUE(manifest) << error;
    return manifest.value_or(PackageManifest());
  }
  TestSupport::TempDir out;
};

TEST_F(PackTest, WritesTheContentHostAndTheBuiltinFolder) {
  auto result = Pack();
  ASSERT_TRUE(result.ok) << result.error;
  // Both counts describe the test content folder, so adding a package or bundle there means
  // updating them.
  EXPECT_EQ(result.packageCount, 2);
  EXPECT_EQ(result.bundleCount, 3);

  for (const std::string name : {"DefaultPackage", "LevelPackage"}) {
    auto manifest = ManifestAt(CdnPackage(name), name);
    EXPECT_EQ(manifest.PackageVersion(), "1");  // the generation
    for (const auto& bundle : manifest.Bundles()) {
      auto stored = Engine::Files::ReadAll(CdnPackage(name) / bundle.fileName).value_or("");
      // Size and CRC are checked against the scrambled bytes on disk, not the decrypted archive.
      EXPECT_EQ(stored.size(), bundle.fileSize);
      EXPECT_EQ(FormatCrc(Crc32(stored)), bundle.fileCRC);
      std::string error;
      EXPECT_FALSE(BundleArchive::Parse(stored, error)) << "bundles are stored scrambled";
      auto archive = BundleArchive::Parse(Loom::DecryptoHTXOR(kKeys).Decrypt(stored), error);
      ASSERT_TRUE(archive) << error;
      EXPECT_EQ(archive->AssetPaths(), bundle.assets);
      for (const auto& asset : bundle.assets)
        EXPECT_EQ(archive->Find(asset).value_or("<none>"),
                  Engine::Files::ReadAll(kContent / asset.substr(7)).value_or(""))
            << asset;
    }
  }
  // Only built-in packages go into the built-in folder, and each of their bundles is listed.
  EXPECT_TRUE(Engine::Files::Exists(out / "builtin/Packages/DefaultPackage/DefaultPackage.version"));
  EXPECT_FALSE(Engine::Files::Exists(out / "builtin/Packages/LevelPackage"));
  auto builtinManifest = ManifestAt(out / "builtin/Packages/DefaultPackage", "DefaultPackage");
  // Falling back to "{}" keeps a missing file from throwing in the parser. The lookup then gives
  // null, whose size is 0, and the count check below reports it.
  auto rows = nlohmann::json::parse(
      Engine::Files::ReadAll(out / "builtin/Resources/BuildinFileManifest.json").value_or("{}"))["BuildinFiles"];
  // The loop visits just the rows that exist, so a bundle left out of the list shows up here.
  ASSERT_EQ(rows.size(), builtinManifest.Bundles().size());
  for (const auto& row : rows) {
    EXPECT_EQ(row["PackageName"], "DefaultPackage");
    const auto* bundle = builtinManifest.FindBundle(row["FileName"].get<std::string>());
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(row["FileCRC32"], bundle->fileCRC);
    EXPECT_TRUE(Engine::Files::Exists(out / "builtin/Packages/DefaultPackage" / bundle->fileName));
  }
  // Resources are compared byte for byte with their source, as they lie outside the scrambled
  // bundles.
  EXPECT_EQ(Engine::Files::ReadAll(out / "builtin/Resources/TestResource.json"),
            Engine::Files::ReadAll(kContent / "Resources/TestResource.json"));
}

TEST_F(PackTest, RepackingGivesTheSameFilesAndDropsRemovedPackages) {
  TestSupport::TempDir content;
  // Working on a copy lets the test rewrite the catalogue without changing the content other tests
  // read.
  fs::copy(kContent, content.Path(), fs::copy_options::recursive);
  ASSERT_TRUE(Pack({content.Path()}).ok);
  // The whole serialized manifest is kept, so any value in it that varied between runs on equal
  // input would fail the comparison.
  const auto first = ManifestAt(CdnPackage("DefaultPackage"), "DefaultPackage").ToJson();
  ASSERT_TRUE(Pack({content.Path()}).ok);
  EXPECT_EQ(ManifestAt(CdnPackage("DefaultPackage"), "DefaultPackage").ToJson(), first);

  // The new catalogue leaves out DefaultPackage and makes LevelPackage built-in at generation 4.
  // The old package's folders must then vanish from both outputs, though the earlier packs wrote
  // them.
  content.Write("packages.json", R"({"packages": [{"name": "LevelPackage", "generation": "4", "builtin": true,
                                                   "folders": ["Assets/Test/Level"]}]})");
  ASSERT_TRUE(Pack({content.Path()}).ok);
  EXPECT_FALSE(Engine::Files::Exists(CdnPackage("DefaultPackage")));
  EXPECT_FALSE(Engine::Files::Exists(out / "builtin/Packages/DefaultPackage"));
  EXPECT_EQ(ManifestAt(CdnPackage("LevelPackage"), "LevelPackage").PackageVersion(), "4");
}

TEST_F(PackTest, ABrokenCatalogueFailsWithAClearMessageAndKeepsTheOldOutput) {
  ASSERT_TRUE(Pack().ok);
  TestSupport::TempDir other;
  // LevelPackage is already declared by the test content, so the second root declares it twice.
  // The error has to name the package.
  other.Write("packages.json", R"({"packages": [{"name": "LevelPackage", "generation": "2", "folders": []}]})");
  auto conflict = Pack({kContent, other.Path()});
  EXPECT_FALSE(conflict.ok);
  EXPECT_NE(conflict.error.find("LevelPackage"), std::string::npos) << conflict.error;

  // This replaces the conflicting catalogue. The package name is now unique, so the folder that
  // does not exist is what must stop the pack.
  other.Write("packages.json",
              R"({"packages": [{"name": "Extra", "generation": "1", "folders": ["Assets/Nowhere"]}]})");
  auto missing = Pack({kContent, other.Path()});
  EXPECT_FALSE(missing.ok);
  EXPECT_NE(missing.error.find("Assets/Nowhere"), std::string::npos) << missing.error;
  // This file comes from the first, successful pack; neither failure may remove it.
  EXPECT_TRUE(Engine::Files::Exists(CdnPackage("LevelPackage") / "LevelPackage.version"));
}

TEST_F(PackTest, TheBuiltinSettingsListEveryBuiltinPackageWithItsCopysVersion) {
  TestSupport::TempDir content;
  fs::copy(kContent, content.Path(), fs::copy_options::recursive);
  // Three cases are set up: a built-in package with a settings row, a built-in one without a row,
  // and one that is not built-in.
  content.Write("packages.json", R"({"defaultPackage": "DefaultPackage", "packages": [
      {"name": "DefaultPackage", "generation": "1", "builtin": true, "folders": ["Assets/Test/Root"]},
      {"name": "LevelPackage", "generation": "3", "builtin": true, "folders": ["Assets/Test/Level"]},
      {"name": "ArtPackage", "generation": "3", "builtin": false, "folders": ["Assets/Test/Art"]}]})");
  content.Write("Resources/GameSetting.json", R"({"builtinPackageList": [
      {"packageName": "DefaultPackage", "playMode": 1, "generation": "1", "vantryVersion": "1"}],
      "defaultPackageName": "DefaultPackage"})");
  ASSERT_TRUE(Pack({content.Path()}).ok);
  auto setting =
      nlohmann::json::parse(Engine::Files::ReadAll(out / "builtin/Resources/GameSetting.json").value_or("{}"));
  EXPECT_EQ(setting["defaultPackageName"], "DefaultPackage");
  // JSON arrays compare in order, so the written row must come first; the order of keys inside a
  // row does not matter. The added row takes its version from the packed copy: generation "3"
  // gives vantryVersion "3".
  EXPECT_EQ(setting["builtinPackageList"], nlohmann::json::parse(R"([
      {"packageName": "DefaultPackage", "playMode": 1, "generation": "1", "vantryVersion": "1"},
      {"packageName": "LevelPackage", "playMode": 2, "generation": "3", "vantryVersion": "3"}])"))
      << "the written row stays; the other built-in package is added in host mode; the rest are not built in";
  EXPECT_EQ(ManifestAt(out / "builtin/Packages/LevelPackage", "LevelPackage").PackageVersion(), "3");

  // The text is valid JSON, so parsing alone does not reject it; the pack has to check the type.
  content.Write("Resources/GameSetting.json", "[1, 2]");
  EXPECT_FALSE(Pack({content.Path()}).ok) << "a settings asset that is not an object is an error";
}

// Error output is merged into the captured text so that failures can be printed and searched. The
// result is the raw wait status from pclose, not the exit code, or -1 if the command could not be
// started.
int RunTool(const std::string& command, std::string& output) {
  output.clear();
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return -1;
  char buffer[512];
  while (std::fgets(buffer, sizeof buffer, pipe) != nullptr) output += buffer;
  return ::pclose(pipe);
}

TEST_F(PackTest, TheToolScramblesWithTheSettingsKeysAndSkipsUnchangedInputs) {
  TestSupport::TempDir content;
  fs::copy(kContent, content.Path(), fs::copy_options::recursive);
  const auto settings = out.Write("Settings.json", R"({"crypto": {"htxor_head_key": 33, "htxor_tail_key": 158}})");
  // The second asset root is never created here, so the tool has to accept a missing one. The same
  // command string serves all three runs, leaving the files as the thing that changes.
  const std::string command = std::string(MARIGOLD_PACK_EXE) + " --asset-root " + content.Path().string() +
                              " --asset-root " + (out / "no-generated-assets").string() + " --builtin " +
                              (out / "builtin").string() + " --cdn " + (out / "cdn").string() + " --settings " +
                              settings.string() + " --stamp " + (out / "packages.stamp").string();
  std::string output;
  ASSERT_EQ(RunTool(command, output), 0) << output;
  EXPECT_NE(output.find("2 packages"), std::string::npos) << output;
  // The settings give the same keys as kKeys, so the test's keys read the bundles.
  auto manifest = ManifestAt(CdnPackage("LevelPackage"), "LevelPackage");
  auto stored = Engine::Files::ReadAll(CdnPackage("LevelPackage") / manifest.Bundles()[0].fileName).value_or("");
  std::string error;
  EXPECT_TRUE(BundleArchive::Parse(Loom::DecryptoHTXOR(kKeys).Decrypt(stored), error)) << error;

  // Nothing has changed since the first run, so the stamp lets the tool succeed without packing
  // again.
  ASSERT_EQ(RunTool(command, output), 0) << output;
  EXPECT_NE(output.find("up to date"), std::string::npos) << output;
  // Editing one asset must outdate the stamp, and the package count in the output shows that
  // packing really ran.
  content.Write("Test/Level/Level.json", R"({"id":10001,"changed":true})");
  ASSERT_EQ(RunTool(command, output), 0) << output;
  EXPECT_NE(output.find("2 packages"), std::string::npos) << output;

  // An incomplete command line must exit with code 2, which appears in the wait status as 2 << 8,
  // or 512.
  ASSERT_EQ(RunTool(std::string(MARIGOLD_PACK_EXE) + " --builtin x", output), 2 << 8) << output;
}

}  // namespace
