// The package system's file formats: manifests, bundle archives and the package catalogue.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/assets/Archive.h"
#include "platform/assets/Catalog.h"
#include "platform/assets/Manifest.h"
#include "tests/support/TempDir.h"

namespace {

using namespace Engine::Assets;
namespace fs = std::filesystem;

// The manifest tests build on this text: one parses it as it stands, the refusal test spoils one
// thing at a time in a fresh copy. It must stay consistent, or a refusal would no longer prove its
// own rule. FileCRC32 is decimal text: 168496141 is 0x0a0b0c0d, the hex part of the file name.
nlohmann::json ValidManifest() {
  return nlohmann::json::parse(R"({
    "PackageName": "LevelPackage", "PackageVersion": "3",
    "Bundles": [ { "FileName": "level_0a0b0c0d.bundle", "FileSize": 12, "FileCRC32": "168496141",
                   "Assets": ["Assets/Test/Level/Level.json", "Assets/Test/Level/thumb.png"] } ] })");
}

TEST(ManifestTest, RoundTripsAndIndexesAssets) {
  std::string error;
  auto manifest = PackageManifest::Parse(ValidManifest().dump(), error);
  ASSERT_TRUE(manifest) << error;
  // The checks below look at the second manifest, so they cover reader and writer together: a
  // field that ToJson dropped or renamed would show up here.
  auto again = PackageManifest::Parse(manifest->ToJson(), error);
  ASSERT_TRUE(again) << error;
  EXPECT_EQ(again->PackageVersion(), "3");
  const auto* bundle = again->FindBundleOfAsset("Assets/Test/Level/thumb.png");
  ASSERT_NE(bundle, nullptr);
  EXPECT_EQ(bundle->fileName, "level_0a0b0c0d.bundle");
  EXPECT_EQ(bundle->fileSize, 12u);
  EXPECT_EQ(again->FindBundleOfAsset("Assets/Test/Level/missing.png"), nullptr);
}

TEST(ManifestTest, CrcTextHasOneCanonicalForm) {
  EXPECT_EQ(FormatCrc(0), "0");
  EXPECT_EQ(FormatCrc(4294967295u), "4294967295");
  EXPECT_EQ(FormatCrc(Crc32("123456789")), "3421780262");  // the CRC-32 check value
}

TEST(ManifestTest, RefusesUnsafeOrInconsistentManifests) {
  struct Case {
    const char* what;
    std::function<void(nlohmann::json&)> change;
  };
  // Each lambda makes a single change to a valid manifest. The CRC cases sit at the edges:
  // 0168496141 is the right number with a leading zero, 4294967296 is 2^32 and so one more than 32
  // bits hold, and the bare 168496141 has the right value but is a JSON number instead of text.
  const std::vector<Case> cases = {
      {"climbing file name", [](auto& m) { m["Bundles"][0]["FileName"] = "../x"; }},
      {"file name with a slash", [](auto& m) { m["Bundles"][0]["FileName"] = "a/b.bundle"; }},
      {"empty file name", [](auto& m) { m["Bundles"][0]["FileName"] = ""; }},
      {"overlong file name", [](auto& m) { m["Bundles"][0]["FileName"] = std::string(65, 'a'); }},
      {"climbing version", [](auto& m) { m["PackageVersion"] = "../1"; }},
      {"package with a query", [](auto& m) { m["PackageName"] = "Level?x=1"; }},
      {"CRC with a leading zero", [](auto& m) { m["Bundles"][0]["FileCRC32"] = "0168496141"; }},
      {"CRC out of range", [](auto& m) { m["Bundles"][0]["FileCRC32"] = "4294967296"; }},
      {"CRC as a number", [](auto& m) { m["Bundles"][0]["FileCRC32"] = 168496141; }},
      {"negative size", [](auto& m) { m["Bundles"][0]["FileSize"] = -1; }},
      {"file listed twice", [](auto& m) { m["Bundles"].push_back(m["Bundles"][0]); }},
      {"asset in two bundles",
       [](auto& m) {
         // The copy gets a file name of its own, so the rule against listing a file twice cannot
         // be what refuses it; what remains is the repeated asset paths.
         auto copy = m["Bundles"][0];
         copy["FileName"] = "other.bundle";
         m["Bundles"].push_back(copy);
       }},
      {"no bundle list", [](auto& m) { m.erase("Bundles"); }},
  };
  for (const auto& c : cases) {
    auto json = ValidManifest();
    c.change(json);
    // Declared inside the loop, because a text left over from an earlier case would satisfy the
    // check that this refusal gives a reason.
    std::string error;
    EXPECT_FALSE(PackageManifest::Parse(json.dump(), error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
  std::string error;
  EXPECT_FALSE(PackageManifest::Parse("{not json", error));
}

TEST(ManifestTest, VersionTextMustBeASafeName) {
  // White space around the text is trimmed, so a version file ending in a line break still gives
  // 12. White space inside it is refused, as "1 2" in the loop shows.
  EXPECT_EQ(ParseVersionText(" 12\n").value_or(""), "12");
  for (const char* bad : {"", "../x", "1/2", "1 2", "v?x"}) EXPECT_FALSE(ParseVersionText(bad)) << bad;
}

TEST(ArchiveTest, RoundTripsFilesIncludingEmptyAndBinaryOnes) {
  // The binary entry passes its length of 3, since a string built from the bare literal would end
  // at the leading zero byte and be empty.
  std::vector<BundleArchive::File> files = {
      {"Assets/a.json", "{\"a\":1}"}, {"Assets/empty.txt", ""}, {"Assets/b.bytes", std::string("\0\1\xff", 3)}};
  std::string error;
  auto archive = BundleArchive::Parse(BundleArchive::Write(files), error);
  ASSERT_TRUE(archive) << error;
  for (const auto& file : files) {
    auto found = archive->Find(file.assetPath);
    // An empty file must still be found, just without bytes; that is what tells it from the
    // unknown path asked for after the loop.
    ASSERT_TRUE(found) << file.assetPath;
    EXPECT_EQ(*found, file.bytes);
  }
  EXPECT_FALSE(archive->Find("Assets/none"));
  EXPECT_EQ(archive->AssetPaths().size(), 3u);
}

TEST(ArchiveTest, EveryTruncationOrDamageIsAnErrorNotACrash) {
  const std::string whole = BundleArchive::Write({{"Assets/a.json", "0123456789"}, {"Assets/b.txt", "xyz"}});
  std::string error;
  for (std::size_t length = 0; length < whole.size(); ++length) {
    // A cut inside the data leaves entries pointing past the end; a cut in the table is caught there.
    EXPECT_FALSE(BundleArchive::Parse(whole.substr(0, length), error)) << "length " << length;
  }
  std::string badVersion = whole;
  badVersion[4] = 9;
  EXPECT_FALSE(BundleArchive::Parse(badVersion, error));
  std::string hugeCount = whole;
  // Four 0xff bytes read as 4294967295 in either byte order, far more entries than the archive has
  // bytes for, so the number must be checked against the data before it is relied on.
  hugeCount[8] = hugeCount[9] = hugeCount[10] = hugeCount[11] = '\xff';
  EXPECT_FALSE(BundleArchive::Parse(hugeCount, error));
  EXPECT_FALSE(BundleArchive::Parse(std::string(64, 'x'), error));
}

class CatalogTest : public ::testing::Test {
 protected:
  void Root(const TestSupport::TempDir& root, const std::string& packagesJson) const {
    root.Write("packages.json", packagesJson);
  }
  TestSupport::TempDir a, b;
};

TEST_F(CatalogTest, UnitesPackagesOfBothRoots) {
  Root(a, R"({"defaultPackage": "Main", "packages": [
      {"name": "Main", "generation": "2", "builtin": true, "folders": ["Assets/M/Root"]}]})");
  Root(b, R"({"packages": [
      {"name": "Main", "generation": "2", "folders": ["Assets/M/Art", "Assets/M/Root"]},
      {"name": "Level", "generation": "2", "folders": ["Assets/M/Level"]}]})");
  a.Write("M/Root/Root.prefab", "{}");
  b.Write("M/Art/x.png", "png");
  b.Write("M/Root/extra.json", "{}");
  b.Write("M/Level/sub/deep.txt", "deep");
  std::string error;
  // The third root does not exist, and the load must succeed all the same: a missing root adds
  // nothing and is no error.
  auto catalog = PackageCatalog::Load({a.Path(), b.Path(), a.Path() / "missing-root"}, error);
  ASSERT_TRUE(catalog) << error;
  EXPECT_EQ(catalog->DefaultPackage(), "Main");
  ASSERT_EQ(catalog->Packages().size(), 2u);
  const auto* main = catalog->Find("Main");
  ASSERT_NE(main, nullptr);
  EXPECT_TRUE(main->builtin);
  // Folders keep the order in which they are first met, and repeats are dropped: the first root
  // gives Root, the second adds Art and names Root again. The builtin flag holds although just one
  // of the two entries sets it.
  EXPECT_EQ(main->folders, (std::vector<std::string>{"Assets/M/Root", "Assets/M/Art"}));

  auto folders = catalog->Collect(*main, error);
  ASSERT_TRUE(folders) << error;
  ASSERT_EQ(folders->size(), 2u);
  // A folder takes its files from every root.
  ASSERT_EQ((*folders)[0].assets.size(), 2u);
  EXPECT_EQ((*folders)[0].assets[0].assetPath, "Assets/M/Root/Root.prefab");
  // The file of the first root comes before that of the second. Byte order of the paths would give
  // the same result, as 'R' sorts before 'e', so this does not tell the two orders apart.
  EXPECT_EQ((*folders)[0].assets[1].assetPath, "Assets/M/Root/extra.json");
  auto level = catalog->Collect(*catalog->Find("Level"), error);
  ASSERT_TRUE(level) << error;
  EXPECT_EQ((*level)[0].assets[0].assetPath, "Assets/M/Level/sub/deep.txt");
}

TEST_F(CatalogTest, RefusesConflictsAndUnsafeEntries) {
  // Each pair holds the packages.json of the first and the second root. The first two cases are
  // fine root by root and clash only when united; in the other six the first root alone carries
  // the bad entry.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"packages": [{"name": "P", "generation": "1", "folders": []}]})",
       R"({"packages": [{"name": "P", "generation": "2", "folders": []}]})"},
      {R"({"defaultPackage": "P", "packages": []})", R"({"defaultPackage": "Q", "packages": []})"},
      {R"({"packages": [{"name": "../P", "generation": "1"}]})", "{}"},
      {R"({"packages": [{"name": "P", "generation": "1/2"}]})", "{}"},
      {R"({"packages": [{"name": "P", "generation": "1", "folders": ["Assets/../etc"]}]})", "{}"},
      {R"({"packages": [{"name": "P", "generation": "1", "folders": ["Other/x"]}]})", "{}"},
      {R"({"packages": [{"name": "P"}]})", "{}"},
      {"[1, 2]", "{}"},
  };
  for (const auto& [first, second] : cases) {
    Root(a, first);
    Root(b, second);
    std::string error;
    EXPECT_FALSE(PackageCatalog::Load({a.Path(), b.Path()}, error)) << first << " + " << second;
    EXPECT_FALSE(error.empty());
  }
}

TEST_F(CatalogTest, AFolderInNoRootOrAnAssetTwiceFailsTheCollection) {
  Root(a, R"({"packages": [{"name": "P", "generation": "1", "folders": ["Assets/M/Here", "Assets/M/Gone"]},
                           {"name": "Q", "generation": "1", "folders": ["Assets/M/Here", "Assets/M/Here/Sub"]}]})");
  a.Write("M/Here/Sub/a.txt", "a");
  std::string error;
  auto catalog = PackageCatalog::Load({a.Path()}, error);
  // Loading succeeds although one folder is absent and two overlap: both are found out later, in
  // Collect, which looks at the files. Sub lies inside Here, so a.txt is reached through both
  // folders of the second package.
  ASSERT_TRUE(catalog) << error;
  EXPECT_FALSE(catalog->Collect(*catalog->Find("P"), error));
  EXPECT_NE(error.find("Assets/M/Gone"), std::string::npos) << error;
  EXPECT_FALSE(catalog->Collect(*catalog->Find("Q"), error));
  EXPECT_NE(error.find("twice"), std::string::npos) << error;
}

}  // namespace
