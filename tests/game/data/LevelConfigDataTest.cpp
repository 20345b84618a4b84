/*
 * Checks a level record: its hard flag, the names built from it, its JSON text and the path of its
 * history file. Level builds the record for the naming and writing tests, while the parsing tests
 * feed raw JSON text to FromJson. The path tests first point the persistent data path at a
 * temporary folder, because the history folder is resolved below it.
 */
#include "game/data/LevelConfigData.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "platform/core/Paths.h"
#include "tests/support/TempDir.h"

namespace {

using Marigold::LevelConfigData;
using Marigold::LevelType;

// The fixed levelIdx 3, thumGeneration "9" and Mainline type appear again in the expected JSON and
// key strings, so changing one here breaks those literals.
LevelConfigData Level(std::string id, std::string generation, std::string tags = "") {
  LevelConfigData level;
  level.assetId = std::move(id);
  level.levelIdx = 3;
  level.assetGeneration = std::move(generation);
  level.thumGeneration = "9";
  level.tags = std::move(tags);
  level.levelType = LevelType::Mainline;
  return level;
}

TEST(LevelConfigDataTest, HardMeansTheLowerCaseWordAnywhereInTheTags) {
  EXPECT_TRUE(Level("1", "1", "hard").IsHardLevel());
  // The search is for a substring, not for a whole tag between commas: "superhardest" contains
  // "hard" and counts.
  EXPECT_TRUE(Level("1", "1", "new,superhardest").IsHardLevel());
  EXPECT_FALSE(Level("1", "1", "HARD").IsHardLevel());
  EXPECT_FALSE(Level("1", "1", "").IsHardLevel());
}

TEST(LevelConfigDataTest, NamesItsPackagesAndPlayedLevelKey) {
  const auto level = Level("1001_a", "2");
  EXPECT_EQ(level.GetLevelPackage(), "ArtPackage_1001_a");
  EXPECT_EQ(level.GetThumPackage(), "ArtThumPackage_1001_a");
  EXPECT_EQ(level.PlayedLevelKey(), "Mainline_1001_a");
}

TEST(LevelConfigDataTest, PlayedLevelRecordKeepsFieldOrderAndReadsBackIgnoringHardFlag) {
  const auto level = Level("7", "2", "hard");
  EXPECT_EQ(level.ToJson(),
            R"({"assetId":"7","levelIdx":3,"assetGeneration":"2","thumGeneration":"9","tags":"hard","levelType":1,)"
            R"("IsHardLevel":true})");
  auto back = LevelConfigData::FromJson(level.ToJson());
  ASSERT_TRUE(back);
  EXPECT_EQ(back->ToJson(), level.ToJson());

  // The flag in the text is ignored and worked out again from the tags. There are none here, so
  // the level is not hard. Unknown keys are skipped and absent fields keep their defaults.
  auto partial = LevelConfigData::FromJson(R"({"assetId":"x","IsHardLevel":true,"extra":1})");
  ASSERT_TRUE(partial);
  EXPECT_EQ(partial->assetId, "x");
  EXPECT_EQ(partial->levelType, LevelType::None);
  EXPECT_FALSE(partial->IsHardLevel());

  EXPECT_FALSE(LevelConfigData::FromJson(R"({"assetId":"x","levelIdx":"three"})"));
  EXPECT_FALSE(LevelConfigData::FromJson(R"({"assetId":"x")"));
  EXPECT_FALSE(LevelConfigData::FromJson("[1]"));
}

TEST(LevelConfigDataTest, ARecordWhoseAssetIdIsNoSafeNameIsRefused) {
  for (const char* id : {"", "..", "../x", "a/b", R"(a\nforged line)", R"(\u001b[2J)", R"(x\u0000y)"}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(LevelConfigData::FromJson(std::string(R"({"assetId":")") + id + R"(","levelIdx":3})"));
  }
  EXPECT_TRUE(LevelConfigData::FromJson(R"({"assetId":"1001_a.v-2","levelIdx":3})"));
}

TEST(LevelConfigDataTest, HistoryFileLiesInTheHistoryFolderCreatedOnFirstUse) {
  TestSupport::TempDir data;
  Engine::Paths::SetPersistentDataPath(data.Path());
  EXPECT_FALSE(std::filesystem::exists(data / "history"));
  EXPECT_EQ(Level("7", "2").GetHistoryFileName(), data / "history" / "7_2.json");
  EXPECT_TRUE(std::filesystem::is_directory(data / "history"));
  EXPECT_EQ(LevelConfigData::GetHistoryFileName("a.b", "c-d"), data / "history" / "a.b_c-d.json");
}

TEST(LevelConfigDataTest, HistoryFileIsRefusedForIdsThatCouldLeaveTheFolder) {
  TestSupport::TempDir data;
  Engine::Paths::SetPersistentDataPath(data.Path());
  // Each bad id is tried in both positions, since both arguments become part of the file name.
  for (const char* id : {"../x", "a/b", "..", "", "a\\b", "/abs"}) {
    EXPECT_EQ(LevelConfigData::GetHistoryFileName(id, "1"), std::nullopt) << id;
    EXPECT_EQ(LevelConfigData::GetHistoryFileName("1", id), std::nullopt) << id;
  }
}

}  // namespace
