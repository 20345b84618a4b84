#include "services/ads/ADSDK.h"

#include <string>
#include <vector>

#include "platform/sdk/Network.h"
#include "platform/sdk/Orrin.h"
#include "services/analytics/AnalyticsConfigs.h"
#include "services/analytics/PellardHelper.h"
#include "services/common/GameDefine.h"
#include "tests/services/hub/ServicesFixture.h"

using Third::ADSDK;
namespace Sdk = Engine::Sdk;

namespace {

class AdsTest : public ServicesFixture {
 protected:
  AdsTest() {
    Settings({{"stand_ins", {{"corvane", {{"fill", false}}}}}});  // no bid: one mediation load per request
    Start();
  }
  void Start() {
    // The event record is registered and the dependency marked as available before Initialize, so
    // that the wrapper finds both when it starts.
    Third::ThirdSDK::RegisterRemoteConfig<Marigold::EventChannel>();
    Third::PellardHelper::DependencyStatus = Sdk::DependencyStatus::Available;
    ADSDK::Instance().Initialize(nullptr, false);
    runtime.StepSeconds(0.6);  // the initialisation notice and the start-up requests
  }
  ADSDK& Ads() { return ADSDK::Instance(); }

  // Times of the loads the mediation SDK started (ignored duplicates left out).
  static std::vector<double> LoadTimes(const char* op) {
    std::vector<double> times;
    for (const auto& call : Sdk::Journal::Of("orrin", op))
      if (!call.args.value("ignored", false)) times.push_back(call.time);
    return times;
  }
  // Distances between neighbouring load starts: n times give n - 1 gaps, and an empty or single
  // list gives none. Times 0, 2.5 and 7 become 2.5 and 4.5.
  static std::vector<double> Gaps(const std::vector<double>& times) {
    std::vector<double> gaps;
    for (std::size_t i = 1; i < times.size(); ++i) gaps.push_back(times[i] - times[i - 1]);
    return gaps;
  }
  static Sdk::AdInfo Impression(const std::string& unit, const char* format, double revenue) {
    Sdk::AdInfo info;
    info.adUnitId = unit;
    info.adFormat = format;
    info.networkName = "TestNetwork";
    info.revenue = revenue;
    return info;
  }
  // The "ad_impression" events of the first-party channel, as their "value" parameters.
  static std::vector<double> ReportedImpressions() {
    std::vector<double> values;
    // Asks for the event name with a default, so a line of the channel without that field is
    // skipped and does not throw.
    for (const auto& line : Sdk::ReadChannel("pellard"))
      if (line.value("event", "") == "ad_impression") values.push_back(line["params"]["value"].get<double>());
    return values;
  }
};

struct BackOffCase {
  const char* op;
  std::string unit;
  int failures;
  bool thenFillAndFailAgain;
  // Holds one entry per failure, plus one more if the ad is refilled: three failures with a refill
  // need four pauses.
  std::vector<double> pauses;  // after the failures in order; the last one after the refill's failure
};

// Each load answers after 0.5 s; a failure waits 2, 4, 8, 8 … seconds before the next load, and
// a load that fills starts the count again.
TEST_F(AdsTest, FailedLoadsBackOffAndASuccessStartsTheCountAgain) {
  for (const auto& c : {BackOffCase{"LoadInterstitial", ADSDK::GetInterstitialID(), 3, true, {2, 4, 8, 2}},
                        BackOffCase{"LoadRewardedAd", ADSDK::GetRewardedVideoID(), 5, false, {2, 4, 8, 8, 8}}}) {
    SCOPED_TRACE(c.op);
    // The fixture's constructor has already started the wrapper with default answers, so it is
    // restarted before the script is set.
    Restart();
    std::vector<Sdk::LoadOutcome> script(c.failures, {.fill = false, .latency = 0.5});
    if (c.thenFillAndFailAgain) {
      script.push_back({.fill = true, .latency = 0.5});
      // This failure follows the fill. Its pause must be 2 s again and not the 8 s that the count
      // had reached.
      script.push_back({.fill = false, .latency = 0.5});
    }
    Sdk::Orrin::ScriptLoads(c.unit, script);
    Start();
    // Long enough for the interstitial script to fill: the gaps are 2.5, 4.5 and 8.5 s, so the
    // fourth load starts 15.5 s after the first and fills at 16 s.
    runtime.StepSeconds(18);
    if (c.thenFillAndFailAgain) {  // shows and closes the ad that filled, so the unit loads again
      ASSERT_TRUE(Ads().IsInterstitialADReady());
      Ads().ShowInterstitialAD("test", nullptr);
      runtime.StepSeconds(0.2);
      Sdk::Orrin::CloseAd();
    }
    runtime.StepSeconds(30);
    auto gaps = Gaps(LoadTimes(c.op));
    // At least, not exactly: showing the filled ad adds a gap of its own, so the interstitial case
    // has five gaps for four listed pauses. That extra gap is not checked.
    ASSERT_GE(gaps.size(), c.pauses.size());
    // A gap runs from one load's start to the next, so it contains the 0.5 s until the answer as
    // well as the pause.
    for (int i = 0; i < c.failures; ++i) EXPECT_NEAR(gaps[i], 0.5 + c.pauses[i], 0.05) << "pause " << i;
    if (c.thenFillAndFailAgain) {
      // The script is used up after the late failure and the following load fills, so no further
      // load comes and the last gap is the one after that failure: 0.5 + 2 s.
      EXPECT_NEAR(gaps.back(), 0.5 + c.pauses.back(), 0.05);
    }
  }
}

TEST_F(AdsTest, AnInterstitialRetryWhileOfflineIsDroppedAndEndsTheRetries) {
  Restart();
  // Just one failure is scripted, so a retry that did go out would be seen as a second load.
  Sdk::Orrin::ScriptLoads(ADSDK::GetInterstitialID(), {{.fill = false, .latency = 0.5}});
  Start();
  // Stops between the failure and its retry 2 s later, so the network is already gone when the
  // retry comes due.
  runtime.StepSeconds(1);
  Sdk::Network::SetReachable(false);
  runtime.StepSeconds(20);
  EXPECT_EQ(LoadTimes("LoadInterstitial").size(), 1u);
  Sdk::Network::SetReachable(true);
  runtime.StepSeconds(20);
  // The dropped retry is not made up for when the network returns; the count stays at the start-up
  // load.
  EXPECT_EQ(LoadTimes("LoadInterstitial").size(), 1u);
}

TEST_F(AdsTest, ADismissedInterstitialAnswersAndLoadsAgainTwoSecondsLater) {
  runtime.StepSeconds(1);
  ASSERT_TRUE(Ads().IsInterstitialADReady());
  int dismissed = 0;
  Ads().ShowInterstitialAD("level_end_int", [&] { ++dismissed; });
  runtime.StepSeconds(0.2);
  Sdk::Orrin::CloseAd();
  runtime.Step(2);
  EXPECT_EQ(dismissed, 1);
  double closedAt = runtime.Runtime().UnscaledTime();
  // Slightly more than the 2 s pause after the close, and too short for a further load to blur the
  // count.
  runtime.StepSeconds(2.1);
  auto loads = LoadTimes("LoadInterstitial");
  // The start-up load and the one after the close. A third would mean that the close was handled
  // twice.
  ASSERT_EQ(loads.size(), 2u);
  EXPECT_NEAR(loads[1] - closedAt, 2.0, 0.05);
  EXPECT_EQ(CountEvents("pellard", "AdsInterTrig"), 1);
  EXPECT_EQ(CountEvents("pellard", "AdsInterDisplay"), 1);
}

// What the caller of a show hears, in order.
struct ShowCase {
  const char* name;
  bool rewarded;
  bool loaded;
  std::vector<Sdk::ShowOutcome> script;
  double closeAfter;  // seconds the ad stays open; below 0: not closed by the player
  bool withDismiss;
  std::vector<std::string> heard;
};

TEST_F(AdsTest, EveryShowAnswersItsCallerOnce) {
  // A rewarded ad closed early is reported through dismiss if the caller passed one, and as a
  // failure if not, so the caller hears something either way. The interstitial has no failure
  // callback here, so dismiss also stands for "not loaded" and "display failed".
  const std::vector<ShowCase> cases = {
      {"rewarded, nothing loaded", true, false, {}, -1, true, {"fail ShowRewardedAD: not ready"}},
      {"rewarded, display fails",
       true,
       true,
       {Sdk::ShowOutcome::DisplayFail},
       -1,
       true,
       {"fail OnRewardedAdFailedToDisplayEvent"}},
      {"rewarded, watched", true, true, {}, 5.5, true, {"reward", "dismiss"}},
      {"rewarded, closed early", true, true, {}, 1, true, {"dismiss"}},
      {"rewarded, closed early, no dismiss",
       true,
       true,
       {},
       1,
       false,
       {"fail OnRewardedAdDismissedEvent: closed before the reward"}},
      {"interstitial, nothing loaded", false, false, {}, -1, true, {"dismiss"}},
      {"interstitial, display fails", false, true, {Sdk::ShowOutcome::DisplayFail}, -1, true, {"dismiss"}},
      {"interstitial, closed", false, true, {}, 1, true, {"dismiss"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    std::string unit = c.rewarded ? ADSDK::GetRewardedVideoID() : ADSDK::GetInterstitialID();
    // A latency of 100 s outlasts the whole case, so the ad stays unloaded and no retry
    // interferes.
    if (!c.loaded) Sdk::Orrin::ScriptLoads(unit, {{.fill = false, .latency = 100}});
    Sdk::Orrin::ScriptShows(unit, c.script);
    Start();
    runtime.StepSeconds(1);

    std::vector<std::string> heard;
    auto dismiss = [&] { heard.push_back("dismiss"); };
    if (c.rewarded) {
      Ads().ShowRewardedAD(
          "hint_rv", [&] { heard.push_back("reward"); }, [&](const std::string& e) { heard.push_back("fail " + e); },
          c.withDismiss ? ADSDK::Action(dismiss) : nullptr);
    } else {
      Ads().ShowInterstitialAD("home_int", dismiss);
    }
    runtime.StepSeconds(0.2);
    if (c.closeAfter >= 0) {
      // With the 0.2 s above, the ad is open for 5.7 s in the watched case and 1.2 s in the early
      // one; the reward falls due somewhere between.
      runtime.StepSeconds(c.closeAfter);
      Sdk::Orrin::CloseAd();
    }
    runtime.StepSeconds(3);
    // Comparing the whole list checks the order and also that nothing was called twice during the
    // 3 s after the close.
    EXPECT_EQ(heard, c.heard);
  }
}

TEST_F(AdsTest, TheFirstSuccessfulVideoBidBringsOneMoreLoadAndLaterLoadsDoNotBid) {
  // Replaces the setting of the fixture's constructor. The wrapper is already running without bids
  // by then, so it has to be restarted.
  Settings({{"stand_ins", {{"corvane", {{"fill", true}}}}}});
  Restart();
  Start();
  runtime.StepSeconds(1);
  // One load from start-up and one more brought by the successful bid, whose data is attached a
  // single time.
  EXPECT_EQ(Sdk::Journal::Count("orrin", "LoadRewardedAd"), 2u);
  EXPECT_EQ(Sdk::Journal::Count("orrin", "SetRewardedAdLocalExtraParameter"), 1u);

  // Null is accepted for all three callbacks.
  Ads().ShowRewardedAD("hint_rv", nullptr, nullptr, nullptr);
  runtime.StepSeconds(0.2);
  Sdk::Orrin::CloseAd();
  runtime.StepSeconds(2.5);
  // The load after the close adds one, from 2 to 3. A second bid would have raised the number of
  // bids below.
  EXPECT_EQ(Sdk::Journal::Count("orrin", "LoadRewardedAd"), 3u);
  auto videoBids = 0;
  // Counts by kind, because the journal may hold fetches for other ad kinds under the same
  // operation.
  for (const auto& call : Sdk::Journal::Of("corvane", "Fetch")) videoBids += call.args["kind"] == "video";
  EXPECT_EQ(videoBids, 2);  // the first interstitial and the first rewarded load
}

TEST_F(AdsTest, BannerImpressionsAreReportedInBatchesOfTwentyAcrossARestart) {
  auto banner = Impression(ADSDK::GetBannerID(), "BANNER", 0.000002);
  for (int i = 0; i < 12; ++i) Ads().OnAdRevenuePaidEvent(banner.adUnitId, &banner);
  EXPECT_TRUE(ReportedImpressions().empty());

  // Restarts between 12 and 8 impressions, so the batch of 20 can fill up only if count and sum
  // were read back from local storage.
  Restart();
  Start();
  EXPECT_EQ(Ads().BannerImpressionCount(), 12);
  for (int i = 0; i < 8; ++i) Ads().OnAdRevenuePaidEvent(banner.adUnitId, &banner);
  auto reported = ReportedImpressions();
  ASSERT_EQ(reported.size(), 1u);
  // The sum is built from twenty small additions in floating point, so it is compared with a
  // tolerance.
  EXPECT_NEAR(reported[0], 20 * 0.000002, 1e-15);
  EXPECT_EQ(Ads().BannerImpressionCount(), 0);
  // The default of -1 tells a stored 0 from a key that is absent: the reset has to be written to
  // storage and not just kept in memory.
  EXPECT_EQ(Loom::App::LocalStorage()->GetData(ADSDK::BannerImpressionCountKey, -1), 0);
  EXPECT_EQ(Loom::App::LocalStorage()->GetData(ADSDK::BannerRevenueKey, std::string_view("")), "0");
}

TEST_F(AdsTest, ACountLeftAboveTwentyStillReportsAndAnOldFloatSumIsRead) {
  // One more impression makes 24, which skips the value 20. The test for a full batch must
  // therefore accept larger counts, since a check for equality would not report again.
  Loom::App::LocalStorage()->SetData(ADSDK::BannerImpressionCountKey, 23);
  // Stored as a float, whereas the wrapper itself writes the sum as text, so reading has to cope
  // with both types.
  Loom::App::LocalStorage()->SetData(ADSDK::BannerRevenueKey, 0.5f);
  Restart();
  Start();
  EXPECT_DOUBLE_EQ(Ads().BannerRevenue(), 0.5);
  auto banner = Impression(ADSDK::GetBannerID(), "BANNER", 0.25);
  Ads().OnAdRevenuePaidEvent(banner.adUnitId, &banner);
  auto reported = ReportedImpressions();
  ASSERT_EQ(reported.size(), 1u);
  // 0.5 and 0.25 are exact in binary, so the sum can be compared without a tolerance.
  EXPECT_DOUBLE_EQ(reported[0], 0.75);
}

TEST_F(AdsTest, APaidInterstitialImpressionReachesEverySink) {
  // The event bus carries the revenue as a float while the other sinks are compared as doubles,
  // hence the different checks below.
  float busRevenue = 0;
  Loom::App::Event()->AddEvent(Third::GameDefine::Event::EventRevenue,
                               Loom::EventDelegate<std::string, float, std::string, std::string>(
                                   [&](const std::string&, const float& revenue, const std::string&,
                                       const std::string&) { busRevenue = revenue; }));
  auto inter = Impression(ADSDK::GetInterstitialID(), "INTER", 0.0123);
  Ads().OnAdRevenuePaidEvent(inter.adUnitId, &inter);
  EXPECT_FLOAT_EQ(busRevenue, 0.0123f);
  auto reported = ReportedImpressions();
  // A single interstitial impression is reported at once with its own revenue; it does not wait
  // for a batch as banners do.
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_DOUBLE_EQ(reported[0], 0.0123);
  auto attribution = Sdk::ReadChannel("gannet");
  ASSERT_EQ(attribution.size(), 1u);
  EXPECT_DOUBLE_EQ(attribution[0]["ad_revenue"].get<double>(), 0.0123);
  EXPECT_EQ(attribution[0]["params"]["ad_type"], "INTER");
  // The unit id is an identifier of the build: the channel log masks it, the logs never show it.
  EXPECT_EQ(attribution[0]["params"]["ad_unit"], "<id>");
  EXPECT_EQ(CountLogs(ADSDK::GetInterstitialID()), 0);
  EXPECT_EQ(CountEvents("quill", "AdImpression"), 1);
}

}  // namespace
