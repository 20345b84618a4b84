/*
 * Checks the player's saved progress: level, coins, hints, played levels, first start time and
 * developer mode. Most tests change a value through a setter or directly in storage, then look at
 * the getter, the stored key, the event counters, the log or the analytics sink. RestartPlayer
 * makes a later read depend on what was stored, and Kill does so without an orderly end. Storage
 * keys and log texts are matched literally, so rewording either one breaks these tests.
 */
#include "game/data/PlayerDataManager.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "framework/core/EventKit.h"
#include "game/data/UserPropertySink.h"
#include "platform/core/Prefs.h"
#include "tests/game/data/GameFixture.h"
#include "tests/support/Kill.h"

namespace {

using Marigold::LevelConfigData;
using Marigold::LevelConfigPtr;
using Marigold::LevelType;
using Marigold::PlayerDataManager;

// Returns a shared object, so a test can change a level after recording it and record the same
// object again.
LevelConfigPtr Level(std::string id, int number, LevelType type = LevelType::Mainline) {
  auto level = std::make_shared<LevelConfigData>();
  level->assetId = std::move(id);
  level->levelIdx = number;
  level->assetGeneration = "1";
  level->thumGeneration = "1";
  level->levelType = type;
  return level;
}

class PlayerDataManagerTest : public TestSupport::GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // The sink goes in before Initialize so that a property set during start-up is caught too.
    Marigold::IUserPropertySink::Install(&sink);
    Player().Initialize();
  }
  void TearDown() override {
    // The sink is a member of this fixture. Uninstalling it keeps the global pointer from
    // outliving it.
    Marigold::IUserPropertySink::Install(nullptr);
    GameFixture::TearDown();
  }
  PlayerDataManager& Player() { return PlayerDataManager::Instance(); }
  void RestartPlayer() {
    Restart();
    Player().Initialize();
  }
  // Counts the dispatches of a bus event.
  int* Count(const char* id) {
    // The handler shares ownership of the counter, so a late dispatch cannot write to freed
    // memory. The plain pointer handed back stays valid as long as the fixture, whose counters
    // list holds the other share.
    auto counter = std::make_shared<int>(0);
    counters.push_back(counter);
    Loom::App::Event()->AddEvent(id, Loom::EventDelegate<>([counter] { ++*counter; }));
    return counter.get();
  }

  // The analytics user properties as they are handed on.
  struct Sink : Marigold::IUserPropertySink {
    std::vector<std::pair<std::string, std::string>>& properties;
    explicit Sink(std::vector<std::pair<std::string, std::string>>& list) : properties(list) {}
    void SetUserProperty(const std::string& key, const std::string& value) override {
      properties.emplace_back(key, value);
    }
  };
  // Must stay above sink, which is built with a reference to this list.
  std::vector<std::pair<std::string, std::string>> properties;
  Sink sink{properties};
  std::vector<std::shared_ptr<int>> counters;
};

TEST_F(PlayerDataManagerTest, FreshInstallStartsAtLevelOneWithTheBuiltInCatalogueGeneration) {
  EXPECT_EQ(Player().CurrMainlineLevel(), 1);
  // The highest finished level is the current one minus one: 0 here, and 11 when a later test sets
  // level 12.
  EXPECT_EQ(Player().MaxLevel(), 0);
  EXPECT_EQ(Player().Coin(), 0);
  EXPECT_EQ(Player().HintsNumber(), 0);
  EXPECT_EQ(Player().HintCurMaxLevel(), 4);
  EXPECT_EQ(Player().MainlineGeneration(), "12");
  EXPECT_EQ(Player().LanguageDBGeneration(), "30");
  EXPECT_FALSE(Storage().HasKey("MainlineCfgGeneration")) << "the built-in value is not stored";
  EXPECT_TRUE(Player().LocalMainlineDataList().empty());
  EXPECT_EQ(properties, (decltype(properties){{"qv_currentlv", "1"}}));

  Player().SetMainlineGeneration("15");
  RestartPlayer();
  EXPECT_EQ(Player().MainlineGeneration(), "15");
}

TEST_F(PlayerDataManagerTest, CoinsClampAtZeroAndEverySetIsAnnounced) {
  int* changed = Count("CoinChangedEvent");
  Player().SetCoin(-5);
  EXPECT_EQ(Player().Coin(), 0);
  // The clamped 0 is stored, not the -5. The default of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(Storage().GetData("CoinNum", -1), 0);
  EXPECT_EQ(*changed, 1);
  Player().SetCoin(0);
  EXPECT_EQ(*changed, 2) << "an unchanged value is announced too";
  Player().SetCoin(40);
  RestartPlayer();
  EXPECT_EQ(Player().Coin(), 40);
}

TEST_F(PlayerDataManagerTest, HintsAreStoredAndAnnouncedOnlyWhenTheyChange) {
  int* changed = Count("HintNumChangedEvent");
  // Nothing may read HintsNumber before this call, since the case depends on the value still being
  // unread.
  Player().SetHintsNumber(0);
  EXPECT_EQ(*changed, 1) << "never read yet, so it compares with the unread mark";
  EXPECT_TRUE(Storage().HasKey("HintsNum"));
  Player().SetHintsNumber(0);
  EXPECT_EQ(*changed, 1);
  Player().SetHintsNumber(3);
  EXPECT_EQ(*changed, 2);

  Player().SetUnclaimedHintsNumber(2);
  // The spelling of the key is shared with its other readers and with stored data, so renaming it
  // would lose saved counts.
  EXPECT_EQ(Storage().GetData("UncliamHintsNum", 0), 2) << "the home screen reads the key directly";
  EXPECT_EQ(*changed, 2) << "unclaimed hints make no announcement";
  RestartPlayer();
  EXPECT_EQ(Player().HintsNumber(), 3);
  EXPECT_EQ(Player().UnclaimedHintsNumber(), 2);
}

TEST_F(PlayerDataManagerTest, AKillAfterTheFrameLosesNoLevelCoinsOrHints) {
  Player().SetCurrMainlineLevel(9);
  Player().SetCoin(250);
  Player().SetHintsNumber(6);
  Player().SetUnclaimedHintsNumber(2);
  Player().SetHintCurLevel(3);
  // Ends the frame, which is when these setters' values have to be on disk. A kill before this
  // point is tested only for level records, which are written at once.
  runtime.Step();
  TestSupport::Kill();
  EXPECT_EQ(Player().CurrMainlineLevel(), 9);
  EXPECT_EQ(Player().Coin(), 250);
  EXPECT_EQ(Player().HintsNumber(), 6);
  EXPECT_EQ(Player().UnclaimedHintsNumber(), 2);
  EXPECT_EQ(Player().HintCurLevel(), 3);
}

TEST_F(PlayerDataManagerTest, ANewCurrentLevelSetsTheUserPropertyThenIsStored) {
  // Drops the entry made at start-up, so that only the changes below are seen.
  properties.clear();
  Player().SetCurrMainlineLevel(1);
  EXPECT_TRUE(properties.empty()) << "the same level changes nothing";
  Player().SetCurrMainlineLevel(12);
  EXPECT_EQ(properties, (decltype(properties){{"qv_currentlv", "12"}}));
  EXPECT_EQ(Storage().GetData("CurMainlineLevel", 0), 12);
  EXPECT_EQ(Player().MaxLevel(), 11);
}

TEST_F(PlayerDataManagerTest, RecordingALevelTwiceKeepsOneKeyAndOneEntry) {
  auto level = Level("1001", 1);
  ASSERT_TRUE(Player().RecordLocalLevelData(level));
  // The key is made from type and assetId, neither of which changes, so the second call finds the
  // existing entry. Only the record text differs, now with the new tags.
  level->tags = "hard";
  ASSERT_TRUE(Player().RecordLocalLevelData(level));
  EXPECT_EQ(Player().LocalMainlineDataList(), (std::vector<LevelConfigPtr>{level}));
  EXPECT_EQ(Player().curLevelCfgData, level);
  EXPECT_EQ(Storage().GetData("MainlinePLayedList", ""), R"(["Mainline_1001"])");
  EXPECT_EQ(Storage().GetData("PlayedLevelInfo_Mainline_1001", ""), level->ToJson()) << "the record is rewritten";

  // The file itself is searched because a read through Storage could be answered from memory and
  // prove nothing about the disk.
  EXPECT_NE(TestSupport::ReadFile(Engine::Prefs::FilePath()).find("PlayedLevelInfo_Mainline_1001"), std::string::npos)
      << "the record is on disk at once, not at the end of the frame";
  TestSupport::Kill();  // before the frame ends
  ASSERT_EQ(Player().LocalMainlineDataList().size(), 1u);
  EXPECT_EQ(Player().LocalMainlineDataList()[0]->tags, "hard");
}

TEST_F(PlayerDataManagerTest, OnlyMainlineLevelsAreRecorded) {
  EXPECT_FALSE(Player().RecordLocalLevelData(nullptr));
  // The log says that recording failed because the data was empty; the one checked next says that
  // other level types are not supported yet.
  EXPECT_EQ(logs.Count('E', "记录关卡数据失败，数据为空"), 1);
  auto daily = Level("d1", 0, LevelType::Daily);
  EXPECT_FALSE(Player().RecordLocalLevelData(daily));
  EXPECT_EQ(logs.Count('E', "暂不支持其他类型关卡"), 1);
  // The refused level still becomes curLevelCfgData, so that member may hold a level the played
  // list does not contain.
  EXPECT_EQ(Player().curLevelCfgData, daily);
  EXPECT_TRUE(Player().LocalMainlineDataList().empty());
  EXPECT_FALSE(Storage().HasKey("MainlinePLayedList"));
}

TEST_F(PlayerDataManagerTest, PlayedLevelsWithMissingOrBrokenRecordsAreDroppedKeepingTheOrder) {
  for (auto level : {Level("K1", 1), Level("K2", 2), Level("K3", 3), Level("K4", 4)})
    Player().RecordLocalLevelData(level);
  // K2 loses its record altogether and K4's is cut off in the middle of the object. Both are
  // dropped with the same message, hence the count of 2.
  Storage().DeleteKey("PlayedLevelInfo_Mainline_K2");
  Storage().SetData("PlayedLevelInfo_Mainline_K4", "{\"assetId\": ");
  RestartPlayer();
  std::vector<std::string> ids;
  for (const auto& level : Player().LocalMainlineDataList()) ids.push_back(level->assetId);
  EXPECT_EQ(ids, (std::vector<std::string>{"K1", "K3"}));
  EXPECT_EQ(logs.Count('E', "本地关卡数据缺失，移除！！！"), 2);

  // K5 has the same level number as K3, yet both stay: entries are told apart by their key, not by
  // their number.
  Player().RecordLocalLevelData(Level("K5", 3));
  EXPECT_EQ(Storage().GetData("MainlinePLayedList", ""), R"(["Mainline_K1","Mainline_K3","Mainline_K5"])")
      << "the dropped keys leave the stored list at the next record";
}

TEST_F(PlayerDataManagerTest, StoredNumbersThatCannotBeValidAreClampedWithALogAndHighLevelsStay) {
  struct Case {
    const char* key;
    int stored;
    // A pointer to the getter lets one loop cover different values, each with its stored input and
    // expected answer.
    int (PlayerDataManager::*read)();
    int expected;
  } cases[] = {
      {"CurMainlineLevel", -3, &PlayerDataManager::CurrMainlineLevel, 1},
      {"CurMainlineLevel", 0, &PlayerDataManager::CurrMainlineLevel, 1},
      {"CurMainlineLevel", 5000, &PlayerDataManager::CurrMainlineLevel, 5000},  // past the catalogue: "coming soon"
      {"CoinNum", -50, &PlayerDataManager::Coin, 0},
      {"HintsNum", -2, &PlayerDataManager::HintsNumber, 0},
      {"UncliamHintsNum", -1, &PlayerDataManager::UnclaimedHintsNumber, 0},
      {"UserBPlay", -7, &PlayerDataManager::BPlay, 0},
      {"HintsNum", 4, &PlayerDataManager::HintsNumber, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
    Storage().SetData(c.key, c.stored);
    // Log lines add up over the loop, so each case compares with the count before its own restart.
    // The second count is taken after the getter has run, which also covers a value checked only
    // when read. A clamped value gives one warning, an accepted one none.
    int before = logs.Count('W', "[PlayerData] the stored");
    RestartPlayer();
    EXPECT_EQ((Player().*c.read)(), c.expected);
    EXPECT_EQ(logs.Count('W', "[PlayerData] the stored") - before, c.stored == c.expected ? 0 : 1);
  }
}

TEST_F(PlayerDataManagerTest, AnUnreadablePlayedListStartsEmpty) {
  // This is valid JSON, but one element is not a string. The whole list is rejected, not just the
  // 3, so Mainline_K1 is lost as well.
  Storage().SetData("MainlinePLayedList", "[\"Mainline_K1\", 3]");
  Player().Initialize();
  EXPECT_TRUE(Player().LocalMainlineDataList().empty());
  EXPECT_EQ(logs.Count('E', "主线本地关卡列表解析失败，数据丢失"), 1);
}

TEST_F(PlayerDataManagerTest, ReplayMeansAnEarlierPlayedNumberOtherThanTheCurrentLevel) {
  Player().RecordLocalLevelData(Level("A", 1));
  Player().RecordLocalLevelData(Level("B", 2));
  Player().SetCurrMainlineLevel(2);
  // Without a level to look at the answer is true.
  EXPECT_TRUE(Player().CheckCurrLevelPlayed(nullptr));
  // A fresh object that was never recorded itself: the match goes by level number, not by pointer.
  // Level 1 was played and is not the current level 2, so it is a replay.
  EXPECT_TRUE(Player().CheckCurrLevelPlayed(Level("A", 1).get()));
  EXPECT_FALSE(Player().CheckCurrLevelPlayed(Level("B", 2).get())) << "the current level, although played";
  EXPECT_FALSE(Player().CheckCurrLevelPlayed(Level("C", 3).get()));
  EXPECT_TRUE(Player().CheckLevelData(*Level("A", 1)));
  EXPECT_FALSE(Player().CheckLevelData(*Level("B", 2)));
}

TEST_F(PlayerDataManagerTest, FirstStartTimeIsKeptAndATamperedValueIsRecordedAgain) {
  // The value is made by this first call and cannot be known beforehand, so it gets only a lower
  // bound and is then compared with its stored text.
  const auto first = Player().GetFirstEnterGameTimestamp();
  EXPECT_GT(first, 1600000000);
  EXPECT_EQ(Storage().GetData("FirstEnterGameTime", ""), Engine::FormatInt(first));
  Storage().SetData("FirstEnterGameTime", "1700000000");
  RestartPlayer();
  EXPECT_EQ(Player().GetFirstEnterGameTimestamp(), 1700000000);
  EXPECT_EQ(Player().GetFirstEnterGameTimestamp(), 1700000000);

  // There is no restart here, so the getter has to look at the stored text again. It cannot be
  // read as a number, so the time is recorded anew, and it cannot lie before the first one.
  Storage().SetData("FirstEnterGameTime", "17e8x");
  const auto again = Player().GetFirstEnterGameTimestamp();
  EXPECT_GE(again, first);
  EXPECT_EQ(Storage().GetData("FirstEnterGameTime", ""), Engine::FormatInt(again));
  EXPECT_EQ(logs.Count('E', "FirstEnterGameTime"), 1);
}

TEST_F(PlayerDataManagerTest, DeveloperModeIsStoredAsOneOrZero) {
  EXPECT_FALSE(Player().IsOpenDeveloperMode());
  Player().SetDeveloperMode(true);
  EXPECT_EQ(Storage().GetData("OpenDebugMode", 0), 1);
  EXPECT_TRUE(Player().IsOpenDeveloperMode());
  Player().SetDeveloperMode(false);
  EXPECT_FALSE(Player().IsOpenDeveloperMode());
  // The text ends with the word for "on", so the later switch to off does not add to this count.
  EXPECT_EQ(logs.Count('I', "设置开发者模式: 开启"), 1);
}

}  // namespace
