#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/res/BuildinQueryServices.h"
#include "framework/res/RemoteServices.h"
#include "platform/core/Paths.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

using Loom::RemoteServices;

// A provider that serves packages with one prefix from its own host.
class Provider : public Loom::ISearchRemoteURL {
 public:
  Provider(std::string prefix, std::string host) : prefix(std::move(prefix)), host(std::move(host)) {}
  std::string GetDownloadPath(const std::string&, const std::string& packageName, const std::string& fileName,
                              const std::string&) override {
    ++asked;
    return packageName.rfind(prefix, 0) == 0 ? host + "/" + fileName : "";
  }
  std::string prefix, host;
  int asked = 0;
};

class RemoteServicesTest : public ::testing::Test {
 protected:
  void TearDown() override {
    for (auto* p : {&room, &other, &silent}) RemoteServices::RemveSearchRemoteURL(p);
  }
  TestSupport::LogCapture logs;
  Provider room{"RoomPackage_", "https://room.example"};
  Provider other{"Room", "https://other.example"};
  Provider silent{"never", ""};
};

TEST_F(RemoteServicesTest, DefaultAddressesWithTheVersionQuery) {
  RemoteServices remote("https://cdn.example", "https://cdn2.example", "3", "ArtPackage_17");
  EXPECT_EQ(remote.GetRemoteMainURL("ArtPackage_17.version"),
            "https://cdn.example/Bundles/Android/ArtPackage_17/ArtPackage_17.version?versionId=3");
  EXPECT_EQ(remote.GetRemoteMainURL("art_0a0b0c0d.bundle"),
            "https://cdn.example/Bundles/Android/ArtPackage_17/art_0a0b0c0d.bundle");
  EXPECT_EQ(remote.GetRemoteFallbackURL("art_0a0b0c0d.bundle"),
            "https://cdn2.example/Bundles/Android/ArtPackage_17/art_0a0b0c0d.bundle");
  remote.SetGeneration("4");
  EXPECT_EQ(remote.GetGeneration(), "4");
  EXPECT_EQ(remote.GetRemoteFallbackURL("ArtPackage_17.version"),
            "https://cdn2.example/Bundles/Android/ArtPackage_17/ArtPackage_17.version?versionId=4");
}

TEST_F(RemoteServicesTest, TheFirstProviderThatAnswersWinsForEveryPackage) {
  RemoteServices room1("https://cdn.example", "https://cdn2.example", "1", "RoomPackage_5");
  RemoteServices art("https://cdn.example", "https://cdn2.example", "1", "ArtPackage_5");
  RemoteServices::AddSearchRemoteURL(&silent);
  RemoteServices::AddSearchRemoteURL(&room);
  RemoteServices::AddSearchRemoteURL(&other);
  RemoteServices::AddSearchRemoteURL(&room);  // listed once
  EXPECT_EQ(room1.GetRemoteMainURL("a.bundle"), "https://room.example/a.bundle");
  EXPECT_EQ(art.GetRemoteMainURL("a.bundle"), "https://cdn.example/Bundles/Android/ArtPackage_5/a.bundle");
  EXPECT_EQ(room.asked, 2);
  RemoteServices::RemveSearchRemoteURL(&room);
  EXPECT_EQ(room1.GetRemoteMainURL("a.bundle"), "https://other.example/a.bundle");
  RemoteServices::RemveSearchRemoteURL(&room);  // absent: nothing
}

TEST_F(RemoteServicesTest, UnsafeNamesAreRefusedBeforeAnyProviderIsAsked) {
  RemoteServices::AddSearchRemoteURL(&room);
  struct Case {
    std::string package, generation, file;
  };
  const std::vector<Case> cases = {
      {"../Bundles", "1", "a.bundle"},
      {"RoomPackage_1", "1", "../../secret"},
      {"RoomPackage_1", "1", "a/b.bundle"},
      {"RoomPackage_1", "3&x=1", "RoomPackage_1.version"},
      {"RoomPackage_1", "", "RoomPackage_1.version"},
      {"RoomPackage_1", "1", "a.bundle?x#y"},
      {"RoomPackage_1", "1", std::string(65, 'a')},
  };
  for (const auto& c : cases) {
    RemoteServices remote("https://cdn.example", "https://cdn2.example", c.generation, c.package);
    EXPECT_EQ(remote.GetRemoteMainURL(c.file), "") << c.package << " " << c.generation << " " << c.file;
  }
  EXPECT_EQ(room.asked, 0);
  EXPECT_EQ(logs.Count('E', "[Res] refused a package file address"), static_cast<int>(cases.size()));
}

TEST_F(RemoteServicesTest, TheVersionIdIsPercentEncoded) {
  // Every safe generation is made of unreserved characters, so it reaches the host unchanged.
  RemoteServices remote("https://cdn.example", "", "2024.01-a_b", "P");
  EXPECT_EQ(remote.GetRemoteMainURL("P.version"),
            "https://cdn.example/Bundles/Android/P/P.version?versionId=2024.01-a_b");
}

class BuildinQueryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Paths::SetBuiltinPath(builtin.Path());
    Loom::StreamingAssetsHelper::Reset();
  }
  void TearDown() override {
    Loom::BuildinQueryServices::CompareFileCRC = true;
    Loom::StreamingAssetsHelper::Reset();
    Engine::Paths::SetBuiltinPath({});
  }
  void WriteManifest() {
    builtin.Write("Resources/BuildinFileManifest.json", R"({"BuildinFiles": [
      {"PackageName": "DefaultPackage", "FileName": "root_1.bundle", "FileCRC32": "439041101"},
      {"PackageName": "DefaultPackage", "FileName": "ui_2.bundle", "FileCRC32": "12"},
      {"PackageName": "ConfigPackage", "FileName": "cfg_3.bundle", "FileCRC32": "7"}]})");
  }
  TestSupport::TempDir builtin;
  Loom::BuildinQueryServices query;
};

TEST_F(BuildinQueryTest, AFileCountsAsBuiltInOnlyWithItsCrc) {
  WriteManifest();
  EXPECT_TRUE(query.Query("DefaultPackage", "root_1.bundle", "439041101"));
  EXPECT_FALSE(query.Query("DefaultPackage", "root_1.bundle", "439041102"));
  EXPECT_FALSE(query.Query("DefaultPackage", "cfg_3.bundle", "7"));
  EXPECT_FALSE(query.Query("ArtPackage_1", "root_1.bundle", "439041101"));
  Loom::BuildinQueryServices::CompareFileCRC = false;
  EXPECT_TRUE(query.Query("DefaultPackage", "root_1.bundle", "other"));
}

TEST_F(BuildinQueryTest, WithoutAManifestNothingIsBuiltInAndItIsNotLookedForAgain) {
  EXPECT_FALSE(query.Query("DefaultPackage", "root_1.bundle", "439041101"));
  WriteManifest();
  EXPECT_FALSE(query.Query("DefaultPackage", "root_1.bundle", "439041101"));
}

TEST_F(BuildinQueryTest, ABrokenManifestMeansNothingIsBuiltIn) {
  TestSupport::LogCapture logs;
  builtin.Write("Resources/BuildinFileManifest.json", R"({"BuildinFiles": 3})");
  EXPECT_FALSE(query.Query("DefaultPackage", "root_1.bundle", "439041101"));
  EXPECT_EQ(logs.Count('E', "BuildinFileManifest"), 1);
}

}  // namespace
