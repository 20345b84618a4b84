/*
 * Checks how catalogue text becomes the level list, without any download. A row holds the asset
 * id, the asset generation, the thumbnail generation and a difficulty mark. The normal parser puts
 * played levels first and numbers the result from 1, while the check-mode parser takes the rows as
 * they come. Both work on the shared manager, and played levels live in the player data, so the
 * fixture initializes that before it parses anything.
 */
#include "game/data/ConfigManager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/data/PlayerDataManager.h"
#include "tests/game/data/GameFixture.h"

namespace {

using Marigold::ConfigManager;
using Marigold::ConfigType;
using Marigold::LevelConfigPtr;
using Marigold::LevelType;
using Marigold::PlayerDataManager;

class ConfigManagerTest : public TestSupport::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    PlayerDataManager::Instance().Initialize();
    ASSERT_TRUE(Config().InitMainlineConfig(R"([["reset","1","1",""]])"));  // a list left by an earlier test
  }
  ConfigManager& Config() { return ConfigManager::Instance(); }
  // Records the level as played, using the row object from the current list. The list must not be
  // empty, because the first row is the starting value; an unknown id leaves that row in place and
  // fails the assertion.
  void Play(const std::string& id) {
    auto row = Config().GetMainlineDB()[0];
    for (const auto& level : Config().GetMainlineDB())
      if (level->assetId == id) row = level;
    ASSERT_EQ(row->assetId, id);
    PlayerDataManager::Instance().RecordLocalLevelData(row);
  }
  // "id:number" for every entry of the list.
  std::vector<std::string> Entries() {
    std::vector<std::string> entries;
    for (const auto& level : Config().GetMainlineDB())
      entries.push_back(level->assetId + ":" + std::to_string(level->levelIdx));
    return entries;
  }
};

TEST_F(ConfigManagerTest, WithoutPlayedLevelsTheCatalogueOrderNumbersTheLevels) {
  ASSERT_TRUE(Config().InitMainlineConfig(R"([["a","1","1",""],["b","2","1","hard"],["c","1","3",""]])"));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"a:1", "b:2", "c:3"}));
  for (const auto& level : Config().GetMainlineDB()) EXPECT_EQ(level->levelType, LevelType::Mainline);
  EXPECT_TRUE(Config().GetLevelConfigData(2, LevelType::Mainline)->IsHardLevel());
  // The third field is the thumbnail generation; row "c" has "1" and "3", so a mix-up with the
  // asset generation would show.
  EXPECT_EQ(Config().GetLevelConfigData(3, LevelType::Mainline)->thumGeneration, "3");
}

TEST_F(ConfigManagerTest, PlayedLevelsComeFirstInPlayOrderThenTheUnplayedRows) {
  ASSERT_TRUE(Config().InitMainlineConfig(R"([["B","1","1",""],["D","1","1",""]])"));
  Play("B");
  Play("D");
  // B and D move to the front in the order they were played and are not repeated at their
  // catalogue places, so A, E and G follow as 3, 4 and 5.
  ASSERT_TRUE(Config().InitMainlineConfig(R"([["A","1","1",""],["B","1","1",""],["E","1","1",""],)"
                                          R"(["D","1","1",""],["G","1","1",""]])"));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"B:1", "D:2", "A:3", "E:4", "G:5"}));
  EXPECT_EQ(Config().GetLevelConfigData(2, LevelType::Mainline)->assetId, "D");
  EXPECT_EQ(Config().GetLevelConfigData(4, LevelType::Mainline)->assetId, "E");
  EXPECT_EQ(Config().GetMainlineDB()[0], PlayerDataManager::Instance().LocalMainlineDataList()[0])
      << "a played level and its entry are one object";

  // After a restart the played levels come back from storage, even when the catalogue lost one.
  Restart();
  // The player data must be read back before the catalogue is parsed, since the merge takes the
  // played levels from it. B is gone from this catalogue yet keeps number 1.
  PlayerDataManager::Instance().Initialize();
  ASSERT_TRUE(Config().InitMainlineConfig(R"([["A","1","1",""],["D","1","1",""]])"));
  EXPECT_EQ(Entries(), (std::vector<std::string>{"B:1", "D:2", "A:3"}));
}

TEST_F(ConfigManagerTest, UnusableTextsLeaveTheListAsItWas) {
  ASSERT_TRUE(Config().InitMainlineConfig(R"([["a","1","1",""]])"));
  // The last text is well-formed, but its single row has three fields instead of four, so no
  // usable row is left.
  for (const char* text : {"[]", "{\"a\": 1}", "[[\"a\",\"1\"", "", R"([["x","1","1"]])"}) {
    EXPECT_FALSE(Config().InitMainlineConfig(text)) << text;
    EXPECT_FALSE(Config().InitMainlineConfigCheckMode(text)) << text;
  }
  EXPECT_EQ(Entries(), (std::vector<std::string>{"a:1"}));
  // Five texts through two parsers log one error each.
  EXPECT_EQ(logs.Count('E', "[Config] 配置表解析错误"), 10);
}

TEST_F(ConfigManagerTest, RowsThatCannotBeTrustedAreSkippedWithALog) {
  ASSERT_TRUE(Config().InitMainlineConfig(R"([
      ["a","1","1",""],
      ["short","1","1"],
      ["null","1",null,""],
      [7,"1","1",""],
      "not a row",
      ["../../escape","1","1",""],
      ["b","../1","1",""],
      ["c","1","a/b",""],
      ["a","2","2","again"],
      ["d","1","1","hard","an extra field"]])"));
  // Numbers are given after the bad rows are dropped, so "d" is level 2 although it stands tenth
  // in the text. Its fifth field is ignored.
  EXPECT_EQ(Entries(), (std::vector<std::string>{"a:1", "d:2"}));
  EXPECT_EQ(Config().GetMainlineDB()[0]->assetGeneration, "1") << "a repeated asset id keeps its first row";
  // The ten rows minus the two kept ones leave eight, the repeated "a" among them.
  EXPECT_EQ(logs.Count('E', "[Config] 跳过配置表"), 8);
}

TEST_F(ConfigManagerTest, LevelNumbersOutsideTheListOrOfAnotherTypeFindNothing) {
  ASSERT_TRUE(Config().InitMainlineConfig(R"([["a","1","1",""],["b","1","1",""]])"));
  // Numbers start at 1, so with two rows both 0 and 3 fall outside the list and give null instead
  // of a neighbouring row.
  EXPECT_EQ(Config().GetLevelConfigData(0, LevelType::Mainline), nullptr);
  EXPECT_EQ(Config().GetLevelConfigData(3, LevelType::Mainline), nullptr);
  EXPECT_EQ(Config().GetLevelConfigData(1, LevelType::Daily), nullptr);
  EXPECT_EQ(Config().GetLevelConfigData(1, LevelType::Mainline)->assetId, "a");
}

TEST_F(ConfigManagerTest, CheckModeRowsReplaceTheListUnnumbered) {
  // With a level already played, the normal parser would give "reset:1" and "x:2"; check mode must
  // keep the text's order and leave the numbers at 0.
  Play("reset");
  auto rows = Config().InitMainlineConfigCheckMode(R"([["x","1","1",""],["reset","1","1",""]])");
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 2u);
  EXPECT_EQ(Entries(), (std::vector<std::string>{"x:0", "reset:0"})) << "no merge with the played levels";
  EXPECT_EQ((*rows)[0]->levelType, LevelType::None);
  EXPECT_EQ(Config().GetLevelConfigData(1, LevelType::Mainline)->assetId, "x");
}

TEST_F(ConfigManagerTest, CacheFilesAndAddressesAreBuiltOnlyFromSafeGenerations) {
  EXPECT_EQ(ConfigManager::GetConfigSavePath(ConfigType::Mainline, "12"),
            runtime.DataDir() / "Config/Mainline_12.json");
  EXPECT_EQ(ConfigManager::GetConfigSavePath(ConfigType::LanguageDB, "3"),
            runtime.DataDir() / "Config/Language_3.json");
  EXPECT_EQ(ConfigManager::GetConfigUrl(ConfigType::Mainline, "12"),
            "http://127.0.0.1:1/Bundles/Android/Mainline.json?versionId=12");
  EXPECT_EQ(ConfigManager::GetConfigUrl(ConfigType::Mainline, ""),
            "http://127.0.0.1:1/Bundles/Android/Mainline.json?versionId=12")
      << "an empty generation is the stored one, here the built-in one";
  EXPECT_EQ(ConfigManager::GetConfigUrl(ConfigType::LanguageDB, ""),
            "http://127.0.0.1:1/Bundles/Android/Language.json?versionId=30");
  // A generation becomes part of a file name and of a query string: "../12" would climb out of the
  // folder, "a/b" would name another one, and "12&x=1" would add a parameter. Both builders return
  // no value for these.
  for (const char* bad : {"../12", "12&x=1", "a/b"}) {
    EXPECT_EQ(ConfigManager::GetConfigSavePath(ConfigType::Mainline, bad), std::nullopt) << bad;
    EXPECT_EQ(ConfigManager::GetConfigUrl(ConfigType::Mainline, bad), std::nullopt) << bad;
  }
}

}  // namespace
