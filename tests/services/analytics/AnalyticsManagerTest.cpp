/*
 * Drives the level analytics through starts, pauses and ends of levels on a simulated clock, then
 * compares what reached the "pellard" channel with the counters and times kept in local storage.
 * The managers are shared instances, so the fixture resets them around each test, and a simulated
 * restart shows which values survive in storage. Further tests cover the hint currency events, the
 * developer log and the event sent when a view comes to the top.
 */
#include "services/analytics/AnalyticsManager.h"

#include <string>
#include <vector>

#include "framework/core/Define.h"
#include "game/data/PlayerDataManager.h"
#include "platform/sdk/Pellard.h"
#include "platform/sdk/StandIn.h"
#include "services/analytics/AnalyticsConfigs.h"
#include "services/analytics/AnalyticsEventManager.h"
#include "services/analytics/PellardHelper.h"
#include "services/common/GameDefine.h"
#include "tests/services/hub/ServicesFixture.h"

using Marigold::AnalyticsEventManager;
using Marigold::AnalyticsManager;
using Marigold::LevelConfigData;
using Marigold::PlayerDataManager;
namespace Sdk = Engine::Sdk;

namespace {

class LevelAnalyticsTest : public ServicesFixture {
 protected:
  LevelAnalyticsTest() { Prepare(); }
  ~LevelAnalyticsTest() override {
    // The managers outlive the fixture, so leftover level state or a live view subscription would
    // leak into the next test.
    Levels().ResetForTests();
    AnalyticsEventManager::Instance().Dispose();
  }

  void Prepare() {
    Levels().ResetForTests();
    Third::PellardHelper::DependencyStatus = Sdk::DependencyStatus::Available;
    Third::ThirdSDK::RegisterRemoteConfig<Marigold::EventChannel>();
  }
  // Plays closing and reopening the application: the level manager forgets its state, while values
  // in local storage survive. Prepare comes after Restart, so that the new run has its status and
  // channel record set.
  void NewRun() {
    Restart();
    Prepare();
  }

  static AnalyticsManager& Levels() { return AnalyticsManager::Instance(); }
  static Loom::LocalStorageKit& Storage() { return *Loom::App::LocalStorage(); }
  static LevelConfigData Level(int index, const std::string& assetId) {
    LevelConfigData level;
    level.assetId = assetId;
    level.levelIdx = index;
    level.levelType = Marigold::LevelType::Mainline;
    return level;
  }
  // The parameters of the last first-party event of that name.
  static nlohmann::ordered_json Last(const std::string& name) {
    // Later matches overwrite earlier ones, so the last event wins. With no match the result stays
    // null, and a lookup such as ["Stage"] then yields null and fails the comparison instead of
    // throwing.
    nlohmann::ordered_json found;
    for (const auto& line : Sdk::ReadChannel("pellard"))
      if (line.value("event", "") == name) found = line["params"];
    return found;
  }
};

// 10 s of play, 30 s paused and 5 s of play must give 15000 ms, not 45000. Times are in
// milliseconds, with a small tolerance for the simulated steps.
TEST_F(LevelAnalyticsTest, PlayTimeCountsActivePlayAcrossAPause) {
  PlayerDataManager::Instance().SetCurrMainlineLevel(7);
  auto level = Level(7, "a7");
  Levels().LevelStart(level, false, false);
  auto start = Last("BeginOfStages");
  EXPECT_EQ(start["Stage"], 7);
  EXPECT_EQ(start["StageName"], "a7");
  EXPECT_EQ(start["PictureId"], "a7");
  EXPECT_EQ(start["LevelType"], "main");
  EXPECT_EQ(start["EnabledState"], "Enabled");
  EXPECT_EQ(start["Again"], "None");

  runtime.StepSeconds(10);
  Levels().LevelPause(true);
  // The pause itself writes the time so far, under a key that ends in the level number.
  EXPECT_NEAR(Storage().GetData("CurMainlinePlayTime7", 0), 10000, 20);
  runtime.StepSeconds(30);  // in the background
  Levels().LevelPause(false);
  runtime.StepSeconds(5);
  PlayerDataManager::Instance().SetCurrMainlineLevel(8);  // the win has advanced the level
  // The player data already says 8 here, yet the event and the storage key must still use 7, the
  // level that was started.
  Levels().LevelEnd("success", &level, 12);

  auto end = Last("CompleteOfStages");
  EXPECT_EQ(end["Stage"], 7);
  EXPECT_EQ(end["Win"], "Have");
  EXPECT_EQ(end["Again"], "None");
  EXPECT_NEAR(end["PlayTime"].get<int>(), 15000, 30);
  EXPECT_NEAR(Storage().GetData("CurMainlinePlayTime7", 0), 15000, 30);
  EXPECT_EQ(Levels().LevelTotalTime(), end["PlayTime"].get<int>());
  EXPECT_EQ(CountEvents("pellard", "CompleteOfStagesWin_7"), 1);
  // Pausing and resuming both go through LevelPause, so one interruption logs two lines.
  EXPECT_EQ(CountLogs("[AnalyticsMgr] LevelPause: _levelTime: "), 2);
}

// The first run plays 20 s and the second 10 s, so the end event reports 30000 ms, while LevelTime
// covers only the 10000 ms of the current run.
TEST_F(LevelAnalyticsTest, AContinuedLevelAddsItsEarlierTimeAndIsNotCountedAgain) {
  PlayerDataManager::Instance().SetCurrMainlineLevel(4);
  auto level = Level(4, "a4");
  Levels().LevelStart(level, false, true);
  runtime.StepSeconds(20);
  // The new run knows the first 20 s only through storage, and the pause is what puts them there.
  Levels().LevelPause(true);  // then the application is closed
  EXPECT_EQ(Storage().GetData("CurMainlinePlayedCount4", 0), 1);

  NewRun();
  // The second argument marks a continued level: the played count stays at 1 and EnabledState
  // becomes "continue".
  Levels().LevelStart(level, true, true);
  EXPECT_EQ(Storage().GetData("CurMainlinePlayedCount4", 0), 1);
  EXPECT_EQ(Last("BeginOfStages")["EnabledState"], "continue");
  runtime.StepSeconds(10);
  Levels().LevelEnd("fail", &level, 3);
  auto end = Last("CompleteOfStages");
  EXPECT_EQ(end["Stage"], 4);
  EXPECT_EQ(end["Win"], "None");
  EXPECT_NEAR(end["PlayTime"].get<int>(), 30000, 30);
  EXPECT_NEAR(Levels().LevelTime(), 10000, 30);  // this run's part
}

TEST_F(LevelAnalyticsTest, ASecondFreshStartWithoutHistoryIsAReplay) {
  PlayerDataManager::Instance().SetCurrMainlineLevel(7);
  auto level = Level(7, "a7");
  Levels().LevelStart(level, false, false);
  Levels().LevelEnd("fail", &level, 0);
  // Neither continued nor with a history, and already played once: the count goes to 2 and the
  // start is marked as a replay.
  Levels().LevelStart(level, false, false);
  auto start = Last("BeginOfStages");
  EXPECT_EQ(start["Again"], "Have");
  EXPECT_EQ(start["EnabledState"], "Again");
  EXPECT_EQ(Storage().GetData("CurMainlinePlayedCount7", 0), 2);

  PlayerDataManager::Instance().SetCurrMainlineLevel(8);
  // The end event keeps the replay mark of its own start, although the player's current level has
  // moved on to 8.
  Levels().LevelEnd("success", &level, 5);
  auto end = Last("CompleteOfStages");
  EXPECT_EQ(end["Stage"], 7);
  EXPECT_EQ(end["Again"], "Have");

  // With a history file the second start is not a replay.
  PlayerDataManager::Instance().SetCurrMainlineLevel(7);
  Levels().LevelStart(level, false, true);
  EXPECT_EQ(Last("BeginOfStages")["Again"], "None");
}

// Leaving with "exit" adds the run's revives to the stored sum, 2 and then 2 + 1 = 3, and "fail"
// sets that sum back to 0. The default of -1 tells a stored 0 from a missing key.
TEST_F(LevelAnalyticsTest, RevivesAddUpUntilTheLevelIsWonOrLost) {
  PlayerDataManager::Instance().SetCurrMainlineLevel(3);
  auto level = Level(3, "a3");
  Levels().LevelStart(level, false, false);
  Levels().ReviveTimes = 2;
  Levels().LevelEnd("exit", &level, 0);
  EXPECT_EQ(Storage().GetData("CurMainlineReviveTimes3", -1), 2);
  // The running counter is cleared once its value is stored; otherwise the next exit would add the
  // same 2 revives again.
  EXPECT_EQ(Levels().ReviveTimes, 0);
  Levels().LevelStart(level, true, true);
  Levels().ReviveTimes = 1;
  Levels().LevelEnd("exit", &level, 0);
  EXPECT_EQ(Storage().GetData("CurMainlineReviveTimes3", -1), 3);
  Levels().LevelStart(level, true, true);
  Levels().ReviveTimes = 1;
  Levels().LevelEnd("fail", &level, 0);
  EXPECT_EQ(Storage().GetData("CurMainlineReviveTimes3", -1), 0);
}

// Three texts have a code of their own; "quit" and the empty text both fall back to timeout.
TEST_F(LevelAnalyticsTest, ResultTextsMapToTheirCodes) {
  using Third::ELevelResult;
  EXPECT_EQ(AnalyticsManager::ResultCode("success"), ELevelResult::success);
  EXPECT_EQ(AnalyticsManager::ResultCode("fail"), ELevelResult::fail);
  EXPECT_EQ(AnalyticsManager::ResultCode("exit"), ELevelResult::exit);
  EXPECT_EQ(AnalyticsManager::ResultCode("quit"), ELevelResult::timeout);
  EXPECT_EQ(AnalyticsManager::ResultCode(""), ELevelResult::timeout);

  // Any other text is no win: no finish-level notice, and revives keep adding up.
  int finished = 0;
  Loom::App::Event()->AddEvent(
      Third::GameDefine::Event::EventFinishLevel,
      Loom::EventDelegate<std::string, int, bool>([&](const std::string&, const int&, const bool&) { ++finished; }));
  PlayerDataManager::Instance().SetCurrMainlineLevel(2);
  auto level = Level(2, "a2");
  Levels().LevelStart(level, false, false);
  Levels().ReviveTimes = 1;
  Levels().LevelEnd("timeout", &level, 0);
  EXPECT_EQ(finished, 0);
  EXPECT_EQ(Last("CompleteOfStages")["Stage"], 2);
  EXPECT_EQ(Storage().GetData("CurMainlineReviveTimes2", -1), 1);
}

// A null level means that none is running. Each of the three calls logs that once and returns
// without sending an event.
TEST_F(LevelAnalyticsTest, WithoutARunningLevelNothingIsSent) {
  Levels().LevelEnd("success", nullptr, 0);
  Levels().EarnVirtualCurrency("show_ad", 2, nullptr);
  Levels().SpendVirtualCurrency(nullptr);
  EXPECT_TRUE(Sdk::ReadChannel("pellard").empty());
  EXPECT_EQ(CountLogs("no running level"), 3);
}

// Earning reports the held hints plus the gain, 4 + 2 = 6. Spending reports the held number as it
// stands, 4, without taking off the 1 being spent.
TEST_F(LevelAnalyticsTest, HintCurrencyEventsNameTheRunningLevel) {
  PlayerDataManager::Instance().SetHintsNumber(4);
  auto level = Level(5, "a5");
  Levels().EarnVirtualCurrency("show_ad", 2, &level);
  auto earn = Last("EarnVirtualCurrency");
  EXPECT_EQ(earn["Name"], "hints");
  EXPECT_EQ(earn["Value"], 2);
  EXPECT_EQ(earn["Balance"], 6);
  EXPECT_EQ(earn["Category"], "show_ad");
  EXPECT_EQ(earn["ItemName"], "a5");
  EXPECT_EQ(earn["Stage"], "a5");
  EXPECT_EQ(earn["Scene"], "a5");

  Levels().SpendVirtualCurrency(&level);
  // One spend sends two events: this one with lower-case parameter names, and
  // "SpendVirtualCurrency" with the same naming style as the earn event.
  auto spend = Last("spend_virtual_currency");
  EXPECT_EQ(spend["virtual_currency_name"], "hints");
  EXPECT_EQ(spend["item_category"], "hints");
  EXPECT_EQ(spend["level_name"], "a5");
  EXPECT_EQ(spend[Sdk::PellardAnalytics::ParameterValue], 1);
  EXPECT_EQ(spend["balance"], 4);
  auto spent = Last("SpendVirtualCurrency");
  EXPECT_EQ(spent["Value"], 1);
  EXPECT_EQ(spent["Balance"], 4);
  EXPECT_EQ(spent["Category"], "hints");
  EXPECT_EQ(CountLogs("[AnalyticsMgr] SpendVirtualCurrency: \nvirtual_currency_name : hints\n"), 1);
}

TEST_F(LevelAnalyticsTest, DumpDataWritesOneLinePerEntry) {
  // The text opens with a line break, so a log prefix stays on its own line. A null value leaves
  // nothing after the colon.
  EXPECT_EQ(AnalyticsManager::DumpData({{"a", 1}, {"b", "x"}, {"c", nullptr}}), "\na : 1\nb : x\nc : \n");
  EXPECT_EQ(AnalyticsManager::DumpData({}), "\n");
}

TEST_F(LevelAnalyticsTest, TheDeveloperLogOfTheLevelAnalyticsKeepsLinesOnlyInDeveloperMode) {
  AnalyticsManager::AddLog("quiet");
  EXPECT_TRUE(AnalyticsManager::Logs().empty());
  PlayerDataManager::Instance().SetDeveloperMode(true);
  AnalyticsManager::AddLog("one");
  AnalyticsManager::AddLog("two");
  // The argument is the index of the first line wanted, not a number of lines: 1 skips "one", and
  // an index past the end gives an empty list.
  EXPECT_EQ(AnalyticsManager::GetLogs(1), (std::vector<std::string>{"two"}));
  EXPECT_TRUE(AnalyticsManager::GetLogs(5).empty());
}

TEST_F(LevelAnalyticsTest, AViewAtTheTopIsSentAndBecomesTheCurrentScene) {
  AnalyticsEventManager::Instance().Initialize();
  AnalyticsEventManager::Instance().Initialize();  // once subscribed, whatever the calls
  Loom::App::Event()->DispatchEvent<std::string>(Loom::Define::Event::OnUIViewShowAtTop, "MainView");
  // A second subscription from the repeated Initialize would make this count 2.
  EXPECT_EQ(CountEvents("pellard", "open_MainView"), 1);
  auto property = Sdk::Journal::Of("pellard", "SetUserProperty");
  ASSERT_EQ(property.size(), 1u);
  EXPECT_EQ(property[0].args["name"], "current_scene");
  EXPECT_EQ(property[0].args["value"], "MainView");

  Loom::App::Event()->DispatchEvent<std::string>(Loom::Define::Event::OnUIViewShowAtTop, "");
  // The whole channel is counted rather than one event name, so a line sent under any name for the
  // empty view would show up.
  EXPECT_EQ(Sdk::ReadChannel("pellard").size(), 2u);

  // Dispose removes the subscription, so the view shown next is not reported.
  AnalyticsEventManager::Instance().Dispose();
  Loom::App::Event()->DispatchEvent<std::string>(Loom::Define::Event::OnUIViewShowAtTop, "GameView");
  EXPECT_EQ(CountEvents("pellard", "open_GameView"), 0);
}

}  // namespace
