#include "framework/core/LocalStorageKit.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/core/Paths.h"
#include "platform/core/Prefs.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

using Loom::LocalStorageKit;

class LocalStorageKitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::Paths::SetPersistentDataPath(dir.Path());
    Engine::Prefs::Reload();
  }
  // The preference file as the device keeps it.
  nlohmann::json File() {
    EXPECT_TRUE(Engine::Prefs::Save());
    return nlohmann::json::parse(TestSupport::ReadFile(dir / "prefs.json"));
  }
  nlohmann::json Index() { return nlohmann::json::parse(File()["STORAGE_ALL_KEYS_KEY"]["v"].get<std::string>()); }

  TestSupport::TempDir dir;
  TestSupport::LogCapture logs;
};

TEST_F(LocalStorageKitTest, ValuesLiveUnderUnderscoreKeyWithTheIndexBeside) {
  LocalStorageKit storage;
  storage.SetData("CoinNum", 5);
  storage.SetData("BGM_VOLUME", 0.5f);
  storage.SetData("StorageCDN", "https://cdn.example");
  auto file = File();
  EXPECT_EQ(file["_CoinNum"], (nlohmann::json{{"t", "i"}, {"v", 5}}));
  EXPECT_EQ(file["_BGM_VOLUME"], (nlohmann::json{{"t", "f"}, {"v", 0.5}}));
  EXPECT_EQ(file["_StorageCDN"], (nlohmann::json{{"t", "s"}, {"v", "https://cdn.example"}}));
  EXPECT_FALSE(file.contains("CoinNum"));
  EXPECT_EQ(Index(), (nlohmann::json{{"CoinNum", 0}, {"BGM_VOLUME", 1}, {"StorageCDN", 2}}));
}

TEST_F(LocalStorageKitTest, ReadsGiveTheDefaultForKeysNeverWritten) {
  LocalStorageKit storage;
  EXPECT_EQ(storage.GetData("missing", 7), 7);
  EXPECT_EQ(storage.GetData("missing", 1.5f), 1.5f);
  EXPECT_EQ(storage.GetData("missing", "x"), "x");
  storage.SetData("empty", "");
  EXPECT_EQ(storage.GetData("empty", "x"), "");  // a stored empty text is a value
  EXPECT_TRUE(logs.Lines().empty());
}

TEST_F(LocalStorageKitTest, EmptyKeysAreRefusedWithALog) {
  LocalStorageKit storage;
  storage.SetData("", 5);
  storage.SetData("", "v");
  EXPECT_EQ(storage.GetData("", 3), 3);
  storage.DeleteKey("");
  EXPECT_EQ(logs.Count('E', "key 为空"), 4);
  logs.Clear();
  EXPECT_FALSE(storage.HasKey(""));
  EXPECT_TRUE(logs.Lines().empty());
  EXPECT_FALSE(File().contains("_"));
  EXPECT_FALSE(File().contains("STORAGE_ALL_KEYS_KEY"));
}

TEST_F(LocalStorageKitTest, TheIndexIsRewrittenOnTypeChangeAndDelete) {
  LocalStorageKit storage;
  storage.SetData("k", 1);
  storage.SetData("k", "text");
  EXPECT_EQ(Index(), (nlohmann::json{{"k", 2}}));
  EXPECT_EQ(storage.GetData("k", "none"), "text");
  EXPECT_EQ(storage.GetData("k", 9), 9);  // only the string is stored now

  storage.SetData("other", 3);
  storage.DeleteKey("k");
  EXPECT_FALSE(storage.HasKey("k"));
  EXPECT_FALSE(File().contains("_k"));
  EXPECT_EQ(Index(), (nlohmann::json{{"other", 0}}));

  auto before = File()["STORAGE_ALL_KEYS_KEY"];
  storage.DeleteKey("never");
  EXPECT_EQ(File()["STORAGE_ALL_KEYS_KEY"], before);
}

TEST_F(LocalStorageKitTest, ValuesAndIndexSurviveARestart) {
  {
    LocalStorageKit storage;
    storage.SetData("CurMainlineLevel", 12);
    storage.SetData("name", "ann");
    storage.Save();
  }
  Engine::Prefs::Reload();
  LocalStorageKit storage;
  EXPECT_EQ(storage.GetData("CurMainlineLevel", 1), 12);
  EXPECT_EQ(storage.GetData("name", ""), "ann");
  EXPECT_EQ(storage.Keys().size(), 2u);
  EXPECT_EQ(storage.Keys().at("name"), LocalStorageKit::TypeEnum::String);
}

TEST_F(LocalStorageKitTest, AnUnreadableIndexStartsEmpty) {
  Engine::Prefs::SetString("STORAGE_ALL_KEYS_KEY", "{not json");
  LocalStorageKit storage;
  EXPECT_TRUE(storage.Keys().empty());
  EXPECT_EQ(logs.Count('E', "Json Deserialize Error : "), 1);
  storage.SetData("a", 1);
  EXPECT_EQ(Index(), (nlohmann::json{{"a", 0}}));
}

TEST_F(LocalStorageKitTest, PauseFlushesAndResumeDoesNot) {
  LocalStorageKit storage;
  storage.SetData("a", 1);
  storage.OnApplicationPause(false);
  EXPECT_FALSE(std::filesystem::exists(dir / "prefs.json"));
  storage.OnApplicationPause(true);
  EXPECT_TRUE(std::filesystem::exists(dir / "prefs.json"));
}

TEST_F(LocalStorageKitTest, PlayerIdPrefixesEveryKeyButTheIndex) {
  LocalStorageKit storage;
  storage.SetPlayerID("");
  EXPECT_EQ(logs.Count('E', "id 为空"), 1);
  EXPECT_EQ(storage.GetPlayerID(), "");
  storage.SetPlayerID("p7");
  storage.SetData("CoinNum", 1);
  EXPECT_TRUE(File().contains("p7_CoinNum"));
  EXPECT_EQ(Index(), (nlohmann::json{{"CoinNum", 0}}));
}

}  // namespace
