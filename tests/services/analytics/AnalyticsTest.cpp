/*
 * Follows single events from Analytics::Track into the four recorded channels. The remote
 * "event_channel" record, or a list passed with the call, picks the channels, and each channel
 * then renames, converts or drops parameters in its own way. The tests set the record first,
 * track, and read back what each channel logged. The rest checks the helpers around this path:
 * number texts, JSON text, attribution fields, level notices on the event bus and the start of the
 * in-house SDK.
 */
#include "services/analytics/Analytics.h"

#include <cmath>
#include <limits>
#include <set>

#include "platform/sdk/Lumo.h"
#include "platform/sdk/Quill.h"
#include "services/analytics/AnalysisCustom.h"
#include "services/analytics/AnalyticsConfigs.h"
#include "services/analytics/LumoMgr.h"
#include "services/analytics/PellardHelper.h"
#include "services/common/GameDefine.h"
#include "tests/services/hub/ServicesFixture.h"

using namespace Third;
namespace Sdk = Engine::Sdk;

namespace {

class AnalyticsTest : public ServicesFixture {
 protected:
  // Status 2 leaves "gannet" out, so tests that need all four channels switch to 3 themselves.
  AnalyticsTest() { UseOpenStatus(2); }

  // Replaces the whole record. It may be called again in the middle of a test, and later calls to
  // Track follow the new status.
  void UseOpenStatus(int openStatus) {
    PellardHelper::DependencyStatus = Sdk::DependencyStatus::Available;
    Marigold::EventChannel channel;
    channel.openStatus = openStatus;
    RemoteConfigManager::Instance().Model().SetConfigValue("event_channel", channel.ToJson());
  }
  // The channels whose log holds the event (by its name in that channel).
  static std::set<std::string> ChannelsOf(const std::string& name) {
    std::set<std::string> channels;
    for (const char* channel : {"pellard", "quill", "lumo"})
      if (CountEvents(channel, name) > 0) channels.insert(channel);
    // This channel logs "ad_impression" as "ad_revenue", so the lookup has to use the translated
    // name.
    if (CountEvents("gannet", name == "ad_impression" ? "ad_revenue" : name) > 0) channels.insert("gannet");
    return channels;
  }
  // Needs a channel that already holds a line, because back() on an empty one is undefined.
  static nlohmann::ordered_json Last(std::string_view channel) { return Sdk::ReadChannel(channel).back(); }
};

struct ChannelCase {
  int openStatus;
  // The flags stand for pellard, quill, gannet and lumo, in that order, and those left out stay
  // true: ChannelList{false} switches off only pellard. Without a list, openStatus decides.
  std::optional<ChannelList> list;
  std::set<std::string> channels;
  bool flagged;  // the attribution text carries "_-flag-_"
};

TEST_F(AnalyticsTest, TheChannelListOrTheRemoteDefaultChoosesTheChannels) {
  // By status, pellard and quill take part in all four cases; 1 adds gannet, 2 adds lumo and 3
  // adds both. A list overrides this choice but not the flag, which follows the status: the last
  // case has no lumo and still carries it, while the case before has lumo and does not.
  const std::vector<ChannelCase> cases = {
      {2, std::nullopt, {"pellard", "quill", "lumo"}, true},
      {1, std::nullopt, {"pellard", "quill", "gannet"}, false},
      {3, std::nullopt, {"pellard", "quill", "gannet", "lumo"}, true},
      {0, std::nullopt, {"pellard", "quill"}, false},
      {0, ChannelList{false}, {"quill", "gannet", "lumo"}, false},
      {2, ChannelList{true, false, true, false}, {"pellard", "gannet"}, true},
  };
  int n = 0;
  for (const auto& c : cases) {
    // The logs grow through the whole loop, so each case needs an event name of its own to be
    // counted alone.
    std::string name = "event_" + std::to_string(n++);
    SCOPED_TRACE(name);
    UseOpenStatus(c.openStatus);
    Analytics::Track(name, {{"n", 1}}, c.list);
    EXPECT_EQ(ChannelsOf(name), c.channels);
    // The flag can be seen only in the attribution channel, so its expectation is not checked for
    // cases that skip it, such as the first.
    if (c.channels.count("gannet")) {
      EXPECT_EQ(Last("gannet")["values"].contains("_-flag-_"), c.flagged);
    }
  }
}

TEST_F(AnalyticsTest, EachChannelConvertsTheParametersByType) {
  UseOpenStatus(3);
  Analytics::Track("typed", {{"half", 0.5},
                             {"five", 5.0},
                             {"tiny", 1e-7},
                             {"count", 3},
                             {"big", std::int64_t{1} << 40},
                             {"ratio", 0.1f},
                             {"on", true},
                             {"name", "x"},
                             {"none", nullptr},
                             {"value", 2.5}});
  // Every value becomes text here. The float 0.1f must read "0.1", not its longer form as a
  // double, 1 << 40 is written in full, and the null is dropped. The JSON type keeps insertion
  // order, so the comparison also fixes the order, with the flag last.
  EXPECT_EQ(Last("gannet")["values"].dump(),
            R"({"half":"0.5","five":"5","tiny":"0.0000001","count":"3","big":"1099511627776","ratio":"0.1",)"
            R"("on":"True","name":"x","value":"2.5","_-flag-_":"1"})");
  // First party: no bool, no null; "value" under the service's own name.
  auto pellard = Last("pellard")["params"];
  EXPECT_FALSE(pellard.contains("on"));
  EXPECT_FALSE(pellard.contains("none"));
  EXPECT_EQ(pellard["count"], 3);
  EXPECT_EQ(pellard[Sdk::PellardAnalytics::ParameterValue], 2.5);
  // Social: the values as they are.
  EXPECT_EQ(Last("quill")["params"]["on"], true);
  EXPECT_EQ(Last("lumo")["properties"]["on"], true);

  // Beside other parameters the in-house channel keeps a bool, as above. With nothing but bools
  // its properties are null, the same as for an event without parameters.
  Analytics::Track("only_bools", {{"on", true}});
  EXPECT_TRUE(Last("lumo")["properties"].is_null());
  Analytics::Track("bare");
  EXPECT_TRUE(Last("lumo")["properties"].is_null());
  // The flag is added even when the event has no parameters.
  EXPECT_EQ(Last("gannet")["values"].dump(), R"({"_-flag-_":"1"})");
}

TEST(FixedPointText, DoublesAreWrittenInPlainDecimalNotation) {
  // Tiny and huge values must not switch to an exponent. 0.1 + 0.2 is 0.30000000000000004 as a
  // double, and such noise in the 17th digit is dropped, as in the last case. Whole numbers get no
  // decimal point.
  const std::vector<std::pair<double, std::string>> cases = {
      {0.5, "0.5"},
      {5.0, "5"},
      {1e-7, "0.0000001"},
      {0.0123, "0.0123"},
      {-0.25, "-0.25"},
      {0.1 + 0.2, "0.3"},
      {123456.789, "123456.789"},
      {1e20, "100000000000000000000"},
      {0.0, "0"},
      {2.0000000000000004e-06, "0.000002"},
  };
  for (const auto& [value, text] : cases) EXPECT_EQ(Analytics::FormatFixedPoint(value), text) << value;
}

// The social channel gets a purchase instead of the single impressions. The sum runs 0.00004,
// 0.00008, 0.00012, and only the third step reports it, so the threshold lies above 0.00008 and at
// or below 0.00012.
TEST_F(AnalyticsTest, AdImpressionsAreSummedForTheSocialChannelAndRenamedForTwoOthers) {
  UseOpenStatus(3);
  for (int i = 0; i < 3; ++i) {
    Analytics::Track("ad_impression", {{"value", 0.00004}, {"currency", "USD"}});
    bool reported = Sdk::Journal::Count("quill", "LogPurchase") == 1;
    EXPECT_EQ(reported, i == 2) << "impression " << i;
  }
  auto purchase = Sdk::Journal::Of("quill", "LogPurchase")[0].args;
  EXPECT_DOUBLE_EQ(purchase["purchase"].get<double>(), 0.00012);
  EXPECT_EQ(purchase["params"][Sdk::Quill::ParameterCurrency], "USD");
  EXPECT_EQ(purchase["params"]["ad_platform"], "Orrin");
  EXPECT_EQ(CountEvents("quill", "ad_impression"), 0);
  EXPECT_EQ(CountEvents("gannet", "ad_revenue"), 3);
  EXPECT_EQ(CountEvents("lumo", "ad_revenue"), 3);
  EXPECT_EQ(CountEvents("pellard", "ad_impression"), 3);
  // The stored sum starts again from 0 after the report. The default of -1 shows that the key
  // really was written.
  EXPECT_EQ(Loom::App::LocalStorage()->GetData("QuillStorageValue", -1), 0);
}

// The failure stays inside one channel: the others still get the event, and the error is kept as a
// non-fatal crash entry and as a line of the developer log, which needs developer mode.
TEST_F(AnalyticsTest, AChannelThatFailsDoesNotKeepTheEventFromTheOthers) {
  Marigold::PlayerDataManager::Instance().SetDeveloperMode(true);
  Analytics::Track("ad_impression", {{"currency", "USD"}});  // no value: the social sum cannot take it
  EXPECT_EQ(CountEvents("pellard", "ad_impression"), 1);
  EXPECT_EQ(CountEvents("lumo", "ad_revenue"), 1);
  auto crashes = Sdk::ReadChannel("pellard_crash");
  ASSERT_EQ(crashes.size(), 1u);
  EXPECT_EQ(crashes[0]["non_fatal"], "the ad impression has no value");
  EXPECT_EQ(std::count(AnalyticsMgr::Logs().begin(), AnalyticsMgr::Logs().end(),
                       "[Event] Track event error = the ad impression has no value"),
            1);
}

TEST_F(AnalyticsTest, TheDeveloperLogKeepsLinesOnlyInDeveloperMode) {
  Analytics::Track("quiet");
  EXPECT_TRUE(AnalyticsMgr::Logs().empty());
  Marigold::PlayerDataManager::Instance().SetDeveloperMode(true);
  Analytics::Track("loud", {{"a", 1}});
  // Index 0 asks for all lines. They show the order in which the channels are served, quill before
  // pellard before lumo, and that "quiet" was not kept for later.
  EXPECT_EQ(AnalyticsMgr::GetLogs(0),
            (std::vector<std::string>{"[Quill] eventName: loud extras: a:1", "[Pellard] eventName: loud extras: a:1",
                                      "[LumoSDK] eventName: loud extras: a:1"}));
}

TEST_F(AnalyticsTest, LevelEventsNameTheirParametersAndTellTheBus) {
  std::vector<std::string> bus;
  for (const char* id : {GameDefine::Event::EventOpenLevel, GameDefine::Event::EventFinishLevel}) {
    // The id is captured by value, because the loop variable is gone by the time the notice
    // arrives.
    Loom::App::Event()->AddEvent(id, Loom::EventDelegate<std::string, int, bool>(
                                         [&bus, id](const std::string& item, const int& level, const bool&) {
                                           bus.push_back(std::string(id) + " " + item + " " + std::to_string(level));
                                         }));
  }
  Analytics::LevelStart("main", "12_a", "12_a", 7, true, true);
  auto start = Last("pellard")["params"];
  // With both flags set, "continue" takes precedence over the replay in EnabledState, while Again
  // still says "Have".
  EXPECT_EQ(start["EnabledState"], "continue");
  EXPECT_EQ(start["Again"], "Have");
  EXPECT_EQ(start["Stage"], 7);

  // Level 50 still gets a win event with its number and level 51 does not. The plain event is sent
  // for all three ends, including the one without a play time.
  Analytics::LevelEnd("main", "12_a", "12_a", 50, ELevelResult::success, 15000, 3, 3, false);
  Analytics::LevelEnd("main", "13_b", "13_b", 51, ELevelResult::success, std::nullopt, 0, 0, false);
  Analytics::LevelEnd("main", "14_c", "14_c", 9, ELevelResult::fail, 1000, 0, 0, false);
  EXPECT_EQ(CountEvents("pellard", "CompleteOfStages"), 3);
  EXPECT_EQ(CountEvents("pellard", "CompleteOfStagesWin_50"), 1);
  EXPECT_EQ(CountEvents("pellard", "CompleteOfStagesWin_51"), 0);
  auto lost = Last("pellard")["params"];
  EXPECT_EQ(lost["Win"], "None");
  EXPECT_EQ(lost["PlayTime"], 1000);
  // The lost level 9 is missing here: only a win raises the finish notice.
  EXPECT_EQ(bus, (std::vector<std::string>{"Event_OpenLevel 12_a 7", "Event_FinishLevel 12_a 50",
                                           "Event_FinishLevel 13_b 51"}));
}

TEST(CustomRevenueTest, TheLastRevenueKeyIsTheLastRuleThatReachesTheSocialChannel) {
  Marigold::CustomRevenue revenue;
  EXPECT_EQ(revenue.GetLastRevenueKey(), "");
  // Platform 0 means every channel and 2 the social one, so both "a" and "c" reach it. "c" comes
  // later and wins; "d" comes last but goes elsewhere.
  for (auto [key, platform] : std::vector<std::pair<const char*, int>>{{"a", 0}, {"b", 3}, {"c", 2}, {"d", 4}})
    revenue.customEventConfigDatas.push_back({key, platform, 0, {}});
  EXPECT_EQ(revenue.GetLastRevenueKey(), "c");
}

TEST(InHouseJson, TextsAreEscapedAndNumbersKeepTheirType) {
  Third::Params properties{
      {"q", "a\"b\tc\xC3\xA9"},   {"n", 3}, {"f", 0.5f}, {"d", 0.25}, {"nan", std::numeric_limits<double>::quiet_NaN()},
      {"list", ValueList{1, "x"}}};
  EXPECT_EQ(AnalysisCustomSDK::Json::Serialize(properties),
            R"({"q":"a\"b\tc\u00e9","n":3,"f":0.5,"d":0.25,"nan":null,"list":[1,"x"]})");
  EXPECT_EQ(AnalysisCustomSDK::Json::Serialize(Value("\xF0\x9F\x98\x80")), R"("\ud83d\ude00")");
}

TEST_F(AnalyticsTest, AttributionFieldsAreTextsEmptyWhenMissingAndNullWhenNotTexts) {
  // The number 5 is not a text, so its field becomes null, while "other" keeps the complete input
  // with the 5 intact.
  AnalysisCustomSDK::AnalysisCustom::PushAttribution({{"conversion", "Organic"}, {"campaign", 5}});
  auto line = Last("lumo")["attribution"];
  EXPECT_EQ(line["conversion"], "Organic");
  EXPECT_TRUE(line["campaign"].is_null());
  EXPECT_EQ(line["adName"], "");
  EXPECT_EQ(line["other"], R"({"conversion":"Organic","campaign":5})");
}

TEST_F(AnalyticsTest, ConversionDataWithoutItsEntriesGivesEmptyFields) {
  AddAttribution();
  Sdk::Gannet::InitSdk("", "",
                       std::dynamic_pointer_cast<Sdk::IConversionListener>(
                           attribution->GetComponent<GannetObjectScript>()->SharedFromThis()));
  Sdk::Gannet::DeliverConversion("{}");
  runtime.Step(1);
  auto line = Last("lumo")["attribution"];
  for (const char* field : {"conversion", "campaign", "mediaSource", "adGroup", "adName"})
    EXPECT_EQ(line[field], "") << field;
  // The texts nest: the five fields were already filled with empty texts before the push, and the
  // inner "other" holds the raw "{}" that was delivered.
  EXPECT_EQ(line["other"], R"({"conversion":"","mediaSource":"","campaign":"","adGroup":"","adName":"","other":"{}"})");
  EXPECT_EQ(GannetObjectScript::conversionDataList().size(), 1u);
}

TEST_F(AnalyticsTest, TheInHouseStartKeepsTheFirstInstallTimeAndStartsByTheChannelRecord) {
  Marigold::LumoMgr::Instance().Initialize();
  auto first = Sdk::Journal::Of("lumo", "setInstallTime");
  ASSERT_EQ(first.size(), 1u);
  EXPECT_TRUE(first[0].args["firstInstall"].get<bool>());
  // The first run's time is kept for comparison: the later run must pass on the same value and no
  // longer call itself a first install.
  long long installed = first[0].args["installTime"];
  EXPECT_TRUE(Sdk::Lumo::IsStarted());
  EXPECT_EQ(Sdk::Journal::Of("lumo", "setNetworkUrl")[0].args["url"], "https://events.example/c/e/");

  Restart();
  // Status 1 does not include lumo, so Initialize still sets the install time but leaves the SDK
  // stopped.
  UseOpenStatus(1);
  Marigold::LumoMgr::Instance().Initialize();
  auto second = Sdk::Journal::Of("lumo", "setInstallTime");
  ASSERT_EQ(second.size(), 1u);
  EXPECT_FALSE(second[0].args["firstInstall"].get<bool>());
  EXPECT_EQ(second[0].args["installTime"], installed);
  EXPECT_FALSE(Sdk::Lumo::IsStarted());
  // The device identifier is expected in no log line.
  EXPECT_EQ(CountLogs(Engine::Sdk::Gannet::GetDeviceId()), 0);
}

}  // namespace
