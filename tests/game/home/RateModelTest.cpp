#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "framework/core/UtilityTime.h"
#include "game/home/RateModel.h"
#include "tests/game/home/RatingFixture.h"

namespace {

using Marigold::RateLocalData;
using Marigold::RateModel;
using Marigold::RateType;

constexpr std::int64_t kDay = 86400;
std::int64_t Now() { return Loom::Utility::Time::Timestamp(); }

class RateModelTest : public TestSupport::RatingFixture {
 protected:
  RateModel& Model() { return RateModel::Instance(); }
  void SetLevel(int level) { Marigold::PlayerDataManager::Instance().SetCurrMainlineLevel(level); }
  // Stores a history and reads it as a new start would.
  void StoreHistory(const std::vector<RateLocalData>& history) {
    // The singleton keeps its history in memory, so storing alone would change nothing; Initialize
    // makes it read the new text.
    Storage().SetData(RateModel::RATE_LOCAL_DATA, nlohmann::json(history).dump());
    Model().Initialize();
  }
  // Reads what was saved and not what the model holds in memory, so a change that was never
  // written would be noticed.
  nlohmann::json StoredHistory() {
    return nlohmann::json::parse(Storage().GetData(RateModel::RATE_LOCAL_DATA, std::string_view()));
  }
};

TEST_F(RateModelTest, FreshInstallationSeedsOneRecordAndAsksAfterTwoWonLevels) {
  Model().Initialize();
  auto stored = StoredHistory();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0]["starCount"], 1);
  EXPECT_EQ(stored[0]["level"], 0);
  EXPECT_NEAR(stored[0]["timeStamp"].get<double>(), static_cast<double>(Now()), 5);

  // Level 2 means one level won since the seed at level 0, which is too few. Level 3 means two,
  // and the prompt is due.
  SetLevel(2);
  EXPECT_EQ(Model().GetRateType(), RateType::None);
  SetLevel(3);
  EXPECT_EQ(Model().GetRateType(), RateType::Normal);
}

TEST_F(RateModelTest, UnreadableHistoryIsReseeded) {
  // Broken JSON must not throw out of Initialize: one seed record replaces it, both in memory and
  // in storage.
  Storage().SetData(RateModel::RATE_LOCAL_DATA, "{not json");
  Model().Initialize();
  ASSERT_EQ(Model().rateLocalDatas.size(), 1u);
  EXPECT_EQ(StoredHistory().size(), 1u);
}

TEST_F(RateModelTest, DecisionFollowsHistoryLevelsAndDays) {
  const std::int64_t now = Now();
  // The thresholds grow with the number of records. At level 111, 110 levels are won, and 110 - 10
  // = 100 is enough for the last threshold; level 110 gives 99. Three days less 60 seconds count
  // as two whole days. In the last case 12 - 10 = 2 levels would do after the seed alone, but not
  // after a second record.
  struct Case {
    const char* name;
    std::vector<RateLocalData> history;
    int currentLevel;
    RateType expected;
  };
  // The last record is at level 10 unless said otherwise; the current level 11 means none won since.
  const std::vector<Case> cases = {
      {"first rating five stars", {{1, 0, now}, {5, 10, now}}, 11, RateType::IAR},
      {"last two five stars", {{1, 0, now}, {3, 2, now}, {5, 5, now}, {5, 10, now}}, 11, RateType::IAR},
      {"only the last five stars", {{1, 0, now}, {3, 2, now}, {4, 5, now}, {5, 10, now}}, 11, RateType::None},
      {"last thresholds: 100 levels", {{1, 0, now}, {3, 2, now}, {4, 5, now}, {5, 10, now}}, 111, RateType::Normal},
      {"last thresholds: 99 levels", {{1, 0, now}, {3, 2, now}, {4, 5, now}, {5, 10, now}}, 110, RateType::None},
      {"second threshold: 3 days", {{1, 0, now}, {3, 10, now - 3 * kDay}}, 11, RateType::Normal},
      {"days truncate", {{1, 0, now}, {3, 10, now - 3 * kDay + 60}}, 11, RateType::None},
      {"clock set back", {{1, 0, now}, {3, 10, now + 30 * kDay}}, 11, RateType::None},
      {"a close counts as a record", {{1, 0, now}, {1, 10, now}}, 13, RateType::None},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StoreHistory(c.history);
    SetLevel(c.currentLevel);
    EXPECT_EQ(Model().GetRateType(), c.expected);
  }
}

TEST_F(RateModelTest, StoreReviewIsAttemptedOnceThenNeverAgain) {
  // Five stars as the first answer after the seed lead to the store review.
  StoreHistory({{1, 0, Now()}, {5, 2, Now()}});
  EXPECT_EQ(Model().ShowRate(), RateType::IAR);
  EXPECT_TRUE(Model().GetInAppReviewSuccess());
  EXPECT_EQ(Storage().GetData(RateModel::IN_APP_REVIEW_SUCCESS, 0), 1);
  runtime.StepSeconds(2);
  EXPECT_EQ(Launches(), 1u);
  EXPECT_EQ(logs.Count('I', "Android rating completed successfully"), 1);

  // 499 levels won is far past the level threshold, so only the stored flag can be what turns the
  // answer to None.
  SetLevel(500);
  EXPECT_EQ(Model().ShowRate(), RateType::None);
  EXPECT_EQ(logs.Count('I', "已经显示过应用商店评分"), 1);
  EXPECT_EQ(logs.Count('I', "[Rating] ShowRate type: None"), 1);
}

TEST_F(RateModelTest, NormalOpensTheOwnPrompt) {
  struct Popups : Marigold::IRatingPopups {
    int opened = 0;
    void OpenRatingUsPopup() override { ++opened; }
  } popups;
  // The model is lent a pointer to a local object; the fixture's TearDown sets it back to null.
  RateModel::SetRatingPopups(&popups);
  Model().Initialize();
  SetLevel(3);
  EXPECT_EQ(Model().ShowRate(), RateType::Normal);
  EXPECT_EQ(popups.opened, 1);
  EXPECT_EQ(logs.Count('I', "[Rating] ShowRate type: Normal"), 1);
}

TEST_F(RateModelTest, RecordsAreClampedStampedAndSaved) {
  Model().Initialize();
  // Stars are held to 1 to 5: 0 is saved as 1, 7 as 5, and 3 stays. Record 0 is the seed, so these
  // land at 1 to 3.
  Model().AddRateLocalData(0, 4);
  Model().AddRateLocalData(7, 5);
  Model().AddRateLocalData(3, 6);
  auto stored = StoredHistory();
  ASSERT_EQ(stored.size(), 4u);
  EXPECT_EQ(stored[1]["starCount"], 1);
  EXPECT_EQ(stored[2]["starCount"], 5);
  EXPECT_EQ(stored[3]["starCount"], 3);
  EXPECT_EQ(stored[3]["level"], 6);
  EXPECT_NEAR(stored[3]["timeStamp"].get<double>(), static_cast<double>(Now()), 5);
}

TEST_F(RateModelTest, EmptyThresholdListsNeverHold) {
  Marigold::RatingConfig config;
  config.levelDurationList.clear();
  config.daysDurationList.clear();
  SetLevel(1000);
  // 1000 days and nearly 1000 levels are long waits, so a false answer here comes from the empty
  // lists and not from too short a wait.
  RateLocalData old{1, 0, Now() - 1000 * kDay};
  EXPECT_FALSE(RateModel::CheckLevelCondition(config, old, 1));
  EXPECT_FALSE(RateModel::CheckDaysCondition(config, old, 1));
}

TEST_F(RateModelTest, EmptyHistoryAnswersNone) {
  // Emptied in memory only, a state Initialize does not leave behind. The model must log one error
  // and answer None, without reading a last record that is not there.
  Model().rateLocalDatas.clear();
  EXPECT_EQ(Model().GetRateType(), RateType::None);
  EXPECT_EQ(logs.Count('E', "评价数据异常：初始化数据丢失"), 1);
}

}  // namespace
