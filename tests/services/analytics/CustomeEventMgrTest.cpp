/*
 * Exercises the rule engine for custom events. Notices on the event bus raise counters, lists and
 * revenue sums in local storage; the rules triggered by that notice are then checked, and a rule
 * whose conditions all hold is sent to the channels its platform number selects. Tests place rules
 * in the remote config, call Initialize and dispatch notices, in that order. Simulated restarts
 * show what is restored from storage and what counts only within one run.
 */
#include "services/analytics/CustomeEventMgr.h"

#include <string>
#include <utility>
#include <vector>

#include "framework/core/UtilityJson.h"
#include "platform/sdk/StandIn.h"
#include "services/analytics/AnalyticsConfigs.h"
#include "services/analytics/CustomEventService.h"
#include "services/analytics/PellardHelper.h"
#include "services/common/Callbacks.h"
#include "services/common/GameDefine.h"
#include "tests/services/hub/ServicesFixture.h"

using Marigold::CustomEventCondition;
using Marigold::CustomEventConfigData;
using Third::CustomeEventMgr;
using Ids = Third::GameDefine::Event;
namespace Sdk = Engine::Sdk;

namespace {

class CustomEventsTest : public ServicesFixture {
 protected:
  CustomEventsTest() { Prepare(); }
  // The manager is a shared instance, so its subscriptions, timer and sums must not reach the next
  // test.
  ~CustomEventsTest() override { Events().ResetForTests(); }

  static CustomeEventMgr& Events() { return CustomeEventMgr::Instance(); }
  static Loom::LocalStorageKit& Storage() { return *Loom::App::LocalStorage(); }

  // A new process of the manager, with the records registered.
  void Prepare() {
    Events().ResetForTests();
    Third::PellardHelper::DependencyStatus = Sdk::DependencyStatus::Available;
    Third::ThirdSDK::RegisterRemoteConfig<Marigold::EventChannel>();
    Third::ThirdSDK::RegisterRemoteConfig<Marigold::CustomEventConfig>();
    Third::ThirdSDK::RegisterRemoteConfig<Marigold::CustomRevenue>();
  }
  // Local storage and the cached config survive the restart, while the manager's memory does not.
  // The records are registered again before a test goes on to use them.
  void NewRun() {
    Restart();
    Prepare();
  }
  // The rules as a fetch leaves them in the cache (saved at once, so a restart reads them).
  static void UseRules(const std::vector<CustomEventConfigData>& rules) {
    // A rule reads {key, platform, behaviour, conditions} and a condition {action, value,
    // comparison}. {"Opened2", 3, 1, {{4, 2, 0}}} thus sends "Opened2" to platform 3 once action 4
    // has counted at least 2.
    Marigold::CustomEventConfig config;
    config.customEventConfigDatas = rules;
    Third::RemoteConfigManager::Instance().Model().UpdateConfigs({{"custom_event", config.ToJson()}});
  }
  static void UseRevenueRules(const std::vector<CustomEventConfigData>& rules) {
    Marigold::CustomRevenue config;
    config.customEventConfigDatas = rules;
    Third::RemoteConfigManager::Instance().Model().UpdateConfigs({{"custom_revenue", config.ToJson()}});
  }

  static void FinishLevel(const std::string& id) {
    Loom::App::Event()->DispatchEvent<std::string, int, bool>(Ids::EventFinishLevel, id, 1, false);
  }
  static void Dispatch(const char* id, const std::string& argument) {
    Loom::App::Event()->DispatchEvent<std::string>(id, argument);
  }
  // The ad unit decides which revenue total grows: the default unit counts as interstitial and the
  // "b0" one as banner, although the format text is "INTER" for both.
  static void Revenue(float revenue, const std::string& unit = "i1i1i1i1i1i1i1i1") {
    Loom::App::Event()->DispatchEvent<std::string, float, std::string, std::string>(Ids::EventRevenue, unit, revenue,
                                                                                    "TestNetwork", "INTER");
  }
  // In how many channel logs the event is.
  static int Channels(const std::string& name) {
    int count = 0;
    // The comparison adds 1 per channel, however many times the event was logged there.
    for (const char* channel : {"pellard", "quill", "gannet", "lumo"}) count += CountEvents(channel, name) > 0;
    return count;
  }
};

TEST_F(CustomEventsTest, RegisteringMakesTheManagerTheHubsCustomEventService) {
  CustomeEventMgr::Register();
  // The cast to the interface makes both sides the same pointer type, as the base part may have
  // another address than the object.
  ASSERT_EQ(Third::CustomEventService::Get(), static_cast<Third::ICustomEventService*>(&Events()));
  Third::ThirdSDK::Initialize(nullptr);
  // The hub's own start must reach the registered manager, and just once.
  EXPECT_EQ(CountLogs("CustomeEventMgr Initialize"), 1);
}

TEST_F(CustomEventsTest, ActionsChannelsAndComparisonsFollowTheirTables) {
  // Actions run from 1 to 8, and a number outside that range gives an empty name.
  EXPECT_EQ(CustomeEventMgr::GetActionEvent(1), "Event_UserActiveMin");
  EXPECT_EQ(CustomeEventMgr::GetActionEvent(4), "Event_OpenLevel");
  EXPECT_EQ(CustomeEventMgr::GetActionEvent(8), "Event_Revenue");
  EXPECT_EQ(CustomeEventMgr::GetActionEvent(0), "");
  EXPECT_EQ(CustomeEventMgr::GetActionEvent(9), "");
  using List = Third::ChannelList;
  // 0 selects every channel, 1 to 4 a single one in the order of the list, and any other number
  // selects none.
  EXPECT_EQ(CustomeEventMgr::GetChannelList(0), (List{true, true, true, true}));
  EXPECT_EQ(CustomeEventMgr::GetChannelList(1), (List{true, false, false, false}));
  EXPECT_EQ(CustomeEventMgr::GetChannelList(2), (List{false, true, false, false}));
  EXPECT_EQ(CustomeEventMgr::GetChannelList(3), (List{false, false, true, false}));
  EXPECT_EQ(CustomeEventMgr::GetChannelList(4), (List{false, false, false, true}));
  EXPECT_EQ(CustomeEventMgr::GetChannelList(7), (List{false, false, false, false}));

  // Action 7 compares this stored count, 3. Comparison 0 means at least, 1 means more than and -1
  // means less than, so 3 against 3 holds only for 0. An unknown comparison fails even against a
  // value of 0.
  Storage().SetData(CustomeEventMgr::UseItemCountKey, 3);
  EXPECT_TRUE(Events().IsMeet("k", {7, 3, 0}));
  EXPECT_FALSE(Events().IsMeet("k", {7, 3, 1}));
  EXPECT_TRUE(Events().IsMeet("k", {7, 2.5f, 1}));
  EXPECT_FALSE(Events().IsMeet("k", {7, 3, -1}));
  EXPECT_TRUE(Events().IsMeet("k", {7, 4, -1}));
  EXPECT_FALSE(Events().IsMeet("k", {7, 0, 2}));
  EXPECT_TRUE(Events().IsMeet("k", {0, 100, 1}));  // an action outside 1 to 8 always holds
  // The action is looked at first: an unknown one holds even with comparison 2, which fails for a
  // known action.
  EXPECT_TRUE(Events().IsMeet("k", {12, 100, 2}));
}

// Behaviour 1 sends a rule once and never again, 2 once per run, and 0 each time it is checked and
// holds.
struct BehaviourCase {
  int behavoir;
  std::vector<int> sentAtNewLevel;  // counts of the event after new levels 5, 6 and 7
  int afterRestart;                 // after new level 8 in a new run
};

TEST_F(CustomEventsTest, TheBehaviourDecidesHowOftenADueRuleIsSent) {
  // The channel log carries over the restart, so afterRestart is a running total: 1 stays 1, 2
  // goes from 1 to 2, and 0 goes from 3 to 4.
  for (const auto& c :
       {BehaviourCase{1, {1, 1, 1}, 1}, BehaviourCase{2, {1, 1, 1}, 2}, BehaviourCase{0, {1, 2, 3}, 4}}) {
    std::string key = "L5_" + std::to_string(c.behavoir);
    SCOPED_TRACE(key);
    NewRun();
    Storage().DeleteKey(CustomeEventMgr::FinishLevelListKey);  // the levels won by the cases before
    UseRules({{key, 0, c.behavoir, {{3, 5, 0}}}});
    Events().Initialize();
    // Four different levels stay below the threshold of 5, so nothing may be sent yet.
    for (int i = 1; i <= 4; ++i) FinishLevel(key + "_level" + std::to_string(i));
    EXPECT_EQ(CountEvents("pellard", key), 0);
    std::vector<int> sent;
    for (int i = 5; i <= 7; ++i) {
      FinishLevel(key + "_level" + std::to_string(i));
      sent.push_back(CountEvents("pellard", key));
      FinishLevel(key + "_level1");  // a level won before: the list does not grow, nothing is checked
      EXPECT_EQ(CountEvents("pellard", key), sent.back());
    }
    EXPECT_EQ(sent, c.sentAtNewLevel);
    EXPECT_EQ(Channels(key), 4);  // platform 0: every channel
    // The session count covers the sends of this run only; here that equals the totals, as each
    // key is new.
    EXPECT_EQ(Events().SessionCount(key), c.sentAtNewLevel.back());

    NewRun();
    UseRules({{key, 0, c.behavoir, {{3, 5, 0}}}});
    Events().Initialize();
    // The seven levels come back from storage, so level 8 meets the rule at once instead of
    // counting from 1.
    EXPECT_EQ(Events().FinishLevelList().size(), 7u);
    FinishLevel(key + "_level8");
    EXPECT_EQ(CountEvents("pellard", key), c.afterRestart);
  }
}

TEST_F(CustomEventsTest, ARuleWithTwoTriggersIsCheckedOnBothAndSentWhenBothHold) {
  // Both conditions must hold: more than 10 active minutes and at least 3 rewarded ads. Either
  // notice starts a check of the whole rule.
  UseRules({{"Engaged", 1, 0, {{1, 10, 1}, {5, 3, 0}}}});
  Storage().SetData(CustomeEventMgr::ActiveTimeMinKey, 10);
  Events().Initialize();
  Dispatch(Ids::EventRewardAd, "hint_rv");
  Dispatch(Ids::EventRewardAd, "hint_rv");
  Dispatch(Ids::EventRewardAd, "hint_rv");  // 3 ads, but only 10 minutes: not more than 10
  EXPECT_EQ(CountEvents("pellard", "Engaged"), 0);
  // The minute notice first raises the stored 10 to 11 and then checks the rule. The three ads are
  // already counted, so 11 > 10 completes it.
  Loom::App::Event()->DispatchEvent<int>(Ids::EventUserActiveMin, 1);
  EXPECT_EQ(Storage().GetData(CustomeEventMgr::ActiveTimeMinKey, 0), 11);
  EXPECT_EQ(CountEvents("pellard", "Engaged"), 1);  // platform 1: the first-party service only
  EXPECT_EQ(Channels("Engaged"), 1);
  Dispatch(Ids::EventInterstitialAd, "home_int");  // not a trigger of the rule
  EXPECT_EQ(CountEvents("pellard", "Engaged"), 1);
  // The counter still goes up although no rule uses it, so a later rule can build on the full
  // history.
  EXPECT_EQ(Storage().GetData(CustomeEventMgr::InterstitialAdPlayCountKey, 0), 1);
}

TEST_F(CustomEventsTest, AConditionWithAnUnknownComparisonNeverHolds) {
  UseRules({{"Never", 0, 0, {{7, 0, 2}}}, {"Items", 0, 0, {{7, 2, 0}}}});
  Events().Initialize();
  for (int i = 0; i < 3; ++i) Dispatch(Ids::EventUseItem, "hint");
  EXPECT_EQ(CountEvents("pellard", "Never"), 0);
  // Sent at the second and third use: the count reaches 2, and behaviour 0 sends again at 3.
  EXPECT_EQ(CountEvents("pellard", "Items"), 2);
  // The stored list names each sent event once, although "Items" was sent twice.
  EXPECT_EQ(Loom::Utility::Json::Deserialize<std::vector<std::string>>(
                Storage().GetData(CustomeEventMgr::TrackEventListKey, std::string_view(""))),
            (std::vector<std::string>{"Items"}));
}

TEST_F(CustomEventsTest, OpenedLevelsAreCountedOnceEach) {
  UseRules({{"Opened2", 3, 1, {{4, 2, 0}}}});
  Events().Initialize();
  Third::Analytics::LevelStart("main", "a", "a", 1, false, false);  // raises "Event_OpenLevel"
  Third::Analytics::LevelStart("main", "a", "a", 1, true, false);
  // Opening "a" again, this time as a continued level, leaves the list at one entry, below the
  // threshold of 2.
  EXPECT_EQ(CountEvents("gannet", "Opened2"), 0);
  Third::Analytics::LevelStart("main", "b", "b", 2, false, false);
  EXPECT_EQ(CountEvents("gannet", "Opened2"), 1);  // platform 3: the attribution SDK only
  EXPECT_EQ(Channels("Opened2"), 1);
  EXPECT_EQ(Events().OpenLevelList(), (std::vector<std::string>{"a", "b"}));
}

// The sums run 0.004, 0.008, 0.012, so the third revenue passes 0.01. The event carries the whole
// sum, not the last amount.
TEST_F(CustomEventsTest, RevenueIsReportedWhenItsRuleHoldsAndThenStartsAgain) {
  UseRevenueRules({{"R", 2, 0, {{8, 0.01f, 0}}}});
  Events().Initialize();
  Revenue(0.004f);
  Revenue(0.004f);
  EXPECT_EQ(CountEvents("quill", "R"), 0);
  Revenue(0.004f);
  ASSERT_EQ(CountEvents("quill", "R"), 1);
  EXPECT_EQ(Channels("R"), 1);  // platform 2, and R is the last rule that reaches the social SDK
  auto params = Sdk::ReadChannel("quill").back()["params"];
  EXPECT_NEAR(params["value"].get<double>(), 0.012, 1e-6);
  EXPECT_EQ(params["currency"], "USD");
  EXPECT_EQ(params["channel"], "TestNetwork");
  EXPECT_EQ(params["sort"], "INTER");
  // Only the rule's own sum is cleared, in memory and in storage. The interstitial total is
  // separate and keeps its 0.012.
  EXPECT_EQ(Events().GetRevenue("R"), 0.0f);
  EXPECT_EQ(Storage().GetData("RevenueMap_R", -1.0f), 0.0f);
  EXPECT_NEAR(Events().InterstitialRevenue(), 0.012f, 1e-6);
  EXPECT_NEAR(Storage().GetData(CustomeEventMgr::InterRevenueKey, 0.0f), 0.012f, 1e-6);
  EXPECT_EQ(Storage().GetData("MEET_R", std::string_view("")), "1");

  Revenue(0.004f);  // behaviour 0: the threshold is checked again
  EXPECT_EQ(CountEvents("quill", "R"), 1);
  // The new sum of 0.004 is below 0.01, so the rule has to fill up again although it was met
  // before.
  EXPECT_NEAR(Events().GetRevenue("R"), 0.004f, 1e-7);
}

TEST_F(CustomEventsTest, ARevenueRuleMetOnceWithBehaviourOneReportsEveryLaterRevenue) {
  // "Social" needs a revenue of 1 and is never sent here. It is present because, as the last rule
  // that reaches the social channel, it takes that channel away from "Once".
  UseRevenueRules({{"Once", 0, 1, {{8, 0.01f, 0}}}, {"Social", 2, 0, {{8, 1, 0}}}});
  Events().Initialize();
  for (int i = 0; i < 3; ++i) Revenue(0.004f);
  EXPECT_EQ(CountEvents("pellard", "Once"), 1);
  Revenue(0.001f, "b0b0b0b0b0b0b0b0");
  // The rule was met at 0.012, so with behaviour 1 the threshold no longer counts: this 0.001 is
  // sent at once, with only its own amount.
  EXPECT_EQ(CountEvents("pellard", "Once"), 2);
  EXPECT_NEAR(Sdk::ReadChannel("pellard").back()["params"][Sdk::PellardAnalytics::ParameterValue].get<double>(), 0.001,
              1e-6);
  // Platform 0 loses the social channel to the last rule that reaches it.
  EXPECT_EQ(CountEvents("quill", "Once"), 0);
  EXPECT_EQ(CountEvents("gannet", "Once"), 2);
  EXPECT_EQ(CountEvents("lumo", "Once"), 2);
  EXPECT_NEAR(Events().BannerRevenue(), 0.001f, 1e-7);
}

TEST_F(CustomEventsTest, RevenueTotalsAreRestoredAtTheNextStartAndAtTheFirstFetch) {
  UseRevenueRules({{"R", 2, 0, {{8, 0.01f, 0}}}});
  Events().Initialize();
  Revenue(0.004f);
  Revenue(0.004f);
  // The exact stored float is kept, so the restored sums below can be compared without a
  // tolerance.
  float stored = Storage().GetData("RevenueMap_R", 0.0f);
  EXPECT_NEAR(stored, 0.008f, 1e-7);

  NewRun();
  CustomeEventMgr::Register();
  Events().Initialize();  // the cached rules take revenue from the start of the run
  EXPECT_EQ(Events().GetRevenue("R"), stored);

  NewRun();
  CustomeEventMgr::Register();
  // Without Initialize the sum stays at 0 until the fetch callback loads it. Both ways of starting
  // must end at the same stored value.
  EXPECT_EQ(Events().GetRevenue("R"), 0.0f);
  Third::Callbacks::Remote::InvokeOnRemoteFetchComplete(true);  // the record's reaction to the first fetch
  EXPECT_EQ(Events().GetRevenue("R"), stored);
}

TEST_F(CustomEventsTest, TheActivityTimerCountsForegroundMinutes) {
  std::vector<std::pair<int, double>> minutes;
  // The clock need not stand at 0 here, so the minute marks are measured from this point.
  double start = runtime.Runtime().Time();
  Loom::App::Event()->AddEvent(Ids::EventUserActiveMin, Loom::EventDelegate<int>([&](const int& m) {
                                 minutes.emplace_back(m, runtime.Runtime().Time() - start);
                               }));
  Events().Initialize();
  runtime.StepSeconds(130);
  ASSERT_EQ(minutes.size(), 2u);
  EXPECT_EQ(minutes[0].first, 1);
  EXPECT_NEAR(minutes[0].second, 60, 0.05);
  EXPECT_EQ(minutes[1].first, 2);
  EXPECT_NEAR(minutes[1].second, 120, 0.05);
  // The timer advances in steps of 10 s. The integer division rounds the run time down to whole
  // steps: 130 stays 130, and 135 would give 130 as well.
  EXPECT_EQ(Events().CumulativeTimeSecond(), 130 / 10 * 10);
  EXPECT_EQ(Storage().GetData(CustomeEventMgr::ActiveTimeMinKey, 0), 2);

  // Paused (a hub notice the game never raises), the timer counts nothing; the retention day is
  // written at the pause and a second after the resume.
  int retention = 0;
  Loom::App::Event()->AddEvent(Ids::EventUserRetainDay24H, Loom::EventDelegate<>([&] { ++retention; }));
  Third::Callbacks::App::InvokeOnAppPaused(true);
  EXPECT_FALSE(Events().IsForeground());
  EXPECT_EQ(retention, 1);
  // Day 0 is a real stored value; the default of -1 tells it from a missing key.
  EXPECT_EQ(Storage().GetData(CustomeEventMgr::UserRetainDay24HKey, -1), 0);
  runtime.StepSeconds(60);
  // Sixty seconds in the background add nothing, so the count still stands at 130.
  EXPECT_EQ(Events().CumulativeTimeSecond(), 130);
  Third::Callbacks::App::InvokeOnAppPaused(false);
  // 0.9 s is just short of the one-second delay, and the next 0.2 s passes it.
  runtime.StepSeconds(0.9);
  EXPECT_EQ(retention, 1);
  runtime.StepSeconds(0.2);
  EXPECT_EQ(retention, 2);
}

// If the first subscriptions and timer stayed alive, one item would count as 2, the event would be
// sent twice and 60 s would be booked as 120.
TEST_F(CustomEventsTest, ASecondInitializeReplacesTheFirstOnesSubscriptionsAndTimer) {
  UseRules({{"Item", 0, 0, {{7, 1, 0}}}});
  Events().Initialize();
  Events().Initialize();
  Dispatch(Ids::EventUseItem, "hint");
  EXPECT_EQ(Storage().GetData(CustomeEventMgr::UseItemCountKey, 0), 1);
  EXPECT_EQ(CountEvents("pellard", "Item"), 1);
  // The extra 0.1 s makes sure that the sixth step of 10 s has been taken.
  runtime.StepSeconds(60.1);
  EXPECT_EQ(Events().CumulativeTimeSecond(), 60);
}

// Text that cannot be parsed and an empty text both lead to an empty list, so damaged storage does
// not stop the start.
TEST_F(CustomEventsTest, UnreadableStoredListsStartEmpty) {
  Storage().SetData(CustomeEventMgr::FinishLevelListKey, "[broken");
  Storage().SetData(CustomeEventMgr::OpenLevelListKey, "");
  Events().Initialize();
  EXPECT_TRUE(Events().FinishLevelList().empty());
  EXPECT_TRUE(Events().OpenLevelList().empty());
}

}  // namespace
