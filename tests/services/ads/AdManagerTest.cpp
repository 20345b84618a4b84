#include "services/ads/AdManager.h"

#include <string>
#include <utility>
#include <vector>

#include "platform/sdk/Orrin.h"
#include "platform/sdk/StandIn.h"
#include "services/ads/ADConfig.h"
#include "services/ads/ADSDK.h"
#include "services/analytics/AnalyticsConfigs.h"
#include "services/analytics/PellardHelper.h"
#include "services/common/Callbacks.h"
#include "tests/services/hub/ServicesFixture.h"

using Bramble::AdCdType;
using Bramble::ADConfig;
using Bramble::AdConfigItem;
using Marigold::AdManager;
using Marigold::AdWaitType;
using Marigold::LevelType;
using Third::ADSDK;
namespace Sdk = Engine::Sdk;

namespace {

// The ad wait view as the home screens have it, without its template: ready → callback(true) after one
// second; not ready → one load request, then callback(false) at the first ad-loaded signal of
// either kind. (No five-second give-up: the tests that need it end before.)
class TestWaitView : public Marigold::IAdWaitView {
 public:
  std::vector<AdWaitType> opened;
  int closes = 0;
  bool open = false;

  void Open(AdWaitType type, std::function<void(bool)> onAdReady) override {
    opened.push_back(type);
    open = true;
    _callback = std::move(onAdReady);
    bool ready = type == AdWaitType::ShowRewardAd ? ADSDK::Instance().IsRewardedADReady()
                                                  : ADSDK::Instance().IsInterstitialADReady();
    if (ready) {
      // Answers later and not inside Open, so the policy has returned from the show request before
      // its callback runs.
      Sdk::Deliver(1.0, [this] { Report(true); });
      return;
    }
    if (type == AdWaitType::ShowRewardAd)
      ADSDK::Instance().RequestRewardedAD();
    else
      ADSDK::Instance().RequestInterstitialAD();
    // Listens to both kinds, so a rewarded wait can also be ended by an interstitial. The answer
    // is false even if the wanted ad has just loaded.
    _rewarded = Third::Callbacks::Ads::OnRewardedADLoaded.AddListener([this] { Report(false); });
    _interstitial = Third::Callbacks::Ads::OnInterstitialADLoaded.AddListener([this] { Report(false); });
  }
  void Close() override {
    ++closes;
    Unsubscribe();
  }
  // The listeners capture this object, so they must be gone before it is.
  ~TestWaitView() override { Unsubscribe(); }

 private:
  // Gives at most one answer per opening. The callback is moved out before it is called, because
  // it may close the view or set off another signal, which then finds nothing left to call.
  void Report(bool ready) {
    if (!open) return;
    Unsubscribe();
    if (auto callback = std::exchange(_callback, nullptr)) callback(ready);
    open = false;
  }
  // Reached from Report, Close and the destructor, often more than once for one opening. The ids
  // are cleared after removal so that a later call does not name the old listeners again.
  void Unsubscribe() {
    Third::Callbacks::Ads::OnRewardedADLoaded.RemoveListener(_rewarded);
    Third::Callbacks::Ads::OnInterstitialADLoaded.RemoveListener(_interstitial);
    _rewarded = _interstitial = 0;
  }
  std::function<void(bool)> _callback;
  int _rewarded = 0;
  int _interstitial = 0;
};

class AdManagerTest : public ServicesFixture {
 protected:
  AdManagerTest() {
    Settings({{"stand_ins", {{"corvane", {{"fill", false}}}}}});  // no bid: one mediation load per request
    // The singleton may still hold state from an earlier test in the same process.
    Policy().ResetForTests();
  }
  ~AdManagerTest() override { Policy().ResetForTests(); }

  static AdManager& Policy() { return AdManager::Instance(); }
  // Kept apart from StartAds, because the rule tests need the records but no running ad wrapper.
  void RegisterRecords() {
    Third::ThirdSDK::RegisterRemoteConfig<Marigold::EventChannel>();
    Third::ThirdSDK::RegisterRemoteConfig<ADConfig>();
  }
  // The ad wrapper started on the stand-ins, with the view registered; 1.6 s in, start-up loads answered.
  void StartAds() {
    RegisterRecords();
    Third::PellardHelper::DependencyStatus = Sdk::DependencyStatus::Available;
    view = std::make_shared<TestWaitView>();
    AdManager::SetWaitView(view);
    ADSDK::Instance().Initialize(nullptr, false);
    runtime.StepSeconds(1.6);
  }
  // Passes the rules through JSON into the configuration model, so they are parsed as a fetched
  // record would be.
  static void UseRules(const std::vector<AdConfigItem>& rules) {
    ADConfig config;
    config.mainLine = rules;
    Third::RemoteConfigManager::Instance().Model().SetConfigValue(ADConfig::Key, config.ToJson());
  }
  // Asks for the levels from 1 to upTo, both included, and returns those at which an interstitial
  // is due.
  static std::vector<int> DueLevels(LevelType type, int upTo) {
    std::vector<int> due;
    for (int level = 1; level <= upTo; ++level)
      if (Policy().IsShowInter(type, level)) due.push_back(level);
    return due;
  }
  // The "AdsRewardTrig" reports of the first-party channel as "Fill Scene".
  static std::vector<std::string> RewardTrigs() {
    std::vector<std::string> trigs;
    for (const auto& line : Sdk::ReadChannel("pellard"))
      if (line.value("event", "") == AdManager::AdsRewardTrig)
        trigs.push_back(line["params"]["Fill"].get<std::string>() + " " + line["params"]["Scene"].get<std::string>());
    return trigs;
  }

  std::shared_ptr<TestWaitView> view;
};

TEST_F(AdManagerTest, TheDefaultRecordHoldsOneRuleFromLevelThreeOn) {
  RegisterRecords();
  // Compared as text, so the names and number formats of the record are fixed as well. Its rule
  // reads: from level 3, with no end, at every level.
  EXPECT_EQ(ADConfig().ToJson(), R"({"enable":true,"mainLine":[{"cdType":1,"levelEnd":-1,"levelStart":3,"value":1}]})");
  EXPECT_EQ(DueLevels(LevelType::Mainline, 8), (std::vector<int>{3, 4, 5, 6, 7, 8}));
}

struct CadenceCase {
  const char* name;
  std::vector<AdConfigItem> rules;
  LevelType type;
  std::vector<int> due;  // of levels 1 to 14
};

TEST_F(AdManagerTest, TheFirstMatchingRuleDecidesWhetherAnInterstitialIsDue) {
  RegisterRecords();
  // A rule lists kind, value, first and last level. With {Level, 2, 3, 10} a level is due if its
  // distance from 3 is a multiple of 2: 3, 5, 7, 9. Value 0 means the first level alone, and an
  // end of -1 leaves the range open. The first rule whose range holds the level decides alone:
  // with overlapping rules, level 6 is not due although the second rule would allow it, and that
  // second rule takes over from 11.
  const std::vector<CadenceCase> cases = {
      {"every second level from 3 to 10", {{AdCdType::Level, 2, 3, 10}}, LevelType::Mainline, {3, 5, 7, 9}},
      {"only at its start", {{AdCdType::Level, 0, 5, -1}}, LevelType::Mainline, {5}},
      {"-1 is every level", {{AdCdType::Level, -1, 4, 6}}, LevelType::Mainline, {4, 5, 6}},
      {"overlapping: the earlier rule wins",
       {{AdCdType::Level, 3, 2, 10}, {AdCdType::Level, 1, 5, -1}},
       LevelType::Mainline,
       {2, 5, 8, 11, 12, 13, 14}},
      {"a time rule is never due", {{AdCdType::Time, 1, 1, -1}}, LevelType::Mainline, {}},
      {"a time rule hides a later level rule",
       {{AdCdType::Time, 1, 1, 5}, {AdCdType::Level, 1, 1, -1}},
       LevelType::Mainline,
       {6, 7, 8, 9, 10, 11, 12, 13, 14}},
      {"daily levels never", {{AdCdType::Level, 1, 1, -1}}, LevelType::Daily, {}},
      {"UA levels never", {{AdCdType::Level, 1, 1, -1}}, LevelType::UA, {}},
      {"no rules", {}, LevelType::Mainline, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Replaces the record without a restart, so the policy has to read the current record on each
    // question.
    UseRules(c.rules);
    EXPECT_EQ(DueLevels(c.type, 14), c.due);
  }
}

TEST_F(AdManagerTest, AFetchedRecordReplacesTheDefaultRuleAndReadsArePlainNumbers) {
  RegisterRecords();
  // The single rule has value 0 and starts at 4, so just level 4 is due. The default rule would
  // have given 3 to 8, so this also shows that a fetched list replaces the default and is not
  // added to it.
  Third::RemoteConfigManager::Instance().Model().SetConfigValue(
      ADConfig::Key, R"({"mainLine":[{"cdType":1,"value":0,"levelStart":4,"levelEnd":-1}],"enable":false})");
  EXPECT_EQ(DueLevels(LevelType::Mainline, 8), (std::vector<int>{4}));
  auto config = Third::RemoteConfigManager::GetConfig<ADConfig>(ADConfig::Key);
  ASSERT_TRUE(config);
  ASSERT_EQ(config->mainLine.size(), 1u);
  // Level 3 lies below the rule's start, so the lookup finds nothing; level 9 is covered because
  // the end is open.
  EXPECT_EQ(config->GetConfigItem(LevelType::Mainline, 3), std::nullopt);
  EXPECT_EQ(config->GetConfigItem(LevelType::Mainline, 9)->levelStart, 4);
}

TEST_F(AdManagerTest, ARuleTestedWithoutItsLookupIgnoresItsRange) {
  // The range check belongs to the lookup. Tested directly, level 9 is due although the rule ends
  // at 5, since 9 - 3 = 6 is a multiple of 2, while 2 - 3 = -1 is not.
  EXPECT_TRUE(Policy().IsShowMainlineInter({AdCdType::Level, 2, 3, 5}, 9));
  EXPECT_FALSE(Policy().IsShowMainlineInter({AdCdType::Level, 2, 3, 5}, 2));
  EXPECT_FALSE(Policy().IsShowMainlineInter({AdCdType::Time, 1, 1, -1}, 3));
}

TEST_F(AdManagerTest, AnUnloadedInterstitialIsReportedAsSuchBeforeTheCadence) {
  // The load stays unanswered for the length of the test, so the interstitial is not ready at any
  // point.
  Sdk::Orrin::ScriptLoads(ADSDK::GetInterstitialID(), {{.fill = false, .latency = 100}});
  StartAds();
  int failed = 0, dismissed = 0;
  // Level 1 is not due under the default rule either, so both reasons for a refusal apply. The log
  // must name the missing load, which shows that readiness is checked first.
  Policy().ShowInterstitialAd(
      LevelType::Mainline, 1, "level_end_int", [&] { ++dismissed; }, [&] { ++failed; });
  // Checked without stepping the time: the failure callback runs inside the call.
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(CountLogs("[GANNET_AD]播放失败，插屏未加载完成"), 1);
  EXPECT_EQ(CountLogs("[GANNET_AD]播放失败，不满足播放条件"), 0);
  EXPECT_TRUE(view->opened.empty());
  runtime.StepSeconds(2);
  EXPECT_EQ(dismissed, 0);
  EXPECT_EQ(Sdk::Journal::Count("orrin", "ShowInterstitial"), 0u);
}

TEST_F(AdManagerTest, ALoadedInterstitialThatIsNotDueIsNotShown) {
  StartAds();
  ASSERT_TRUE(Policy().IsInterstitialReady());
  int failed = 0;
  // Level 2 lies before the default rule's start at 3, and daily levels are not due under any
  // rule. Both refusals are logged, while the counter rises once because the second call passes no
  // failure callback.
  Policy().ShowInterstitialAd(LevelType::Mainline, 2, "level_end_int", nullptr, [&] { ++failed; });
  Policy().ShowInterstitialAd(LevelType::Daily, 5, "level_end_int", nullptr, nullptr);  // no failure callback: fine
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(CountLogs("[GANNET_AD]播放失败，不满足播放条件"), 2);
  EXPECT_TRUE(view->opened.empty());
  EXPECT_EQ(Sdk::Journal::Count("orrin", "ShowInterstitial"), 0u);
}

TEST_F(AdManagerTest, ADueInterstitialIsShownAfterTheWaitViewAndDismissedOnce) {
  StartAds();
  int dismissed = 0;
  Policy().ShowInterstitialAd(LevelType::Mainline, 3, "home_int", [&] { ++dismissed; });
  // An interstitial goes through the wait view even though it is loaded, unlike a loaded rewarded
  // ad.
  EXPECT_EQ(view->opened, (std::vector<AdWaitType>{AdWaitType::ShowInterAd}));
  runtime.StepSeconds(0.9);
  EXPECT_EQ(Sdk::Journal::Count("orrin", "ShowInterstitial"), 0u);  // the view's one-second pause
  // 0.9 + 0.2 s passes the view's pause of 1 s; the show must fall between the two checks.
  runtime.StepSeconds(0.2);
  ASSERT_EQ(Sdk::Journal::Count("orrin", "ShowInterstitial"), 1u);
  runtime.StepSeconds(0.2);
  Sdk::Orrin::CloseAd();
  runtime.StepSeconds(0.5);
  EXPECT_EQ(dismissed, 1);
  EXPECT_EQ(CountEvents("pellard", "AdsInterTrig"), 1);
}

// What the caller of a rewarded request hears, in order.
struct RewardCase {
  const char* name;
  std::vector<Sdk::ShowOutcome> script;
  double closeAfter;  // seconds the ad stays open; below 0: not closed by the player
  bool withDismiss;
  std::vector<std::string> heard;
};

TEST_F(AdManagerTest, ALoadedRewardedAdAnswersEveryPathAndDismissesAtMostOnce) {
  // The policy adds a dismiss after a failure, so a caller that passed one hears it on every path
  // listed here. Without one, the reward or the failure is the last thing heard.
  const std::vector<RewardCase> cases = {
      {"watched", {}, 5.5, true, {"reward", "dismiss"}},
      {"display fails",
       {Sdk::ShowOutcome::DisplayFail},
       -1,
       true,
       {"fail OnRewardedAdFailedToDisplayEvent", "dismiss"}},
      // The wrapper answers a close before the reward with a failure when no dismiss is handed to it.
      {"closed early", {}, 1, true, {"fail OnRewardedAdDismissedEvent: closed before the reward", "dismiss"}},
      {"watched, no dismiss", {}, 5.5, false, {"reward"}},
      {"display fails, no dismiss",
       {Sdk::ShowOutcome::DisplayFail},
       -1,
       false,
       {"fail OnRewardedAdFailedToDisplayEvent"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Restart();
    // Restart renews the services; the policy's own state is cleared separately so that the
    // dismissed flag of the last case does not carry over.
    Policy().ResetForTests();
    Sdk::Orrin::ScriptShows(ADSDK::GetRewardedVideoID(), c.script);
    StartAds();
    ASSERT_TRUE(Policy().IsRewardAdReady());

    auto trigsBefore = RewardTrigs().size();  // the channel log stays across the restarts
    std::vector<std::string> heard;
    Policy().ShowRewardAd(
        "hint_rv", [&] { heard.push_back("reward"); }, [&](const std::string& e) { heard.push_back("fail " + e); },
        c.withDismiss ? AdManager::Action([&] { heard.push_back("dismiss"); }) : nullptr);
    // A rewarded ad that is ready is shown directly, without the wait view.
    EXPECT_TRUE(view->opened.empty());
    runtime.StepSeconds(0.2);
    if (c.closeAfter >= 0) {
      runtime.StepSeconds(c.closeAfter);
      Sdk::Orrin::CloseAd();
    }
    runtime.StepSeconds(3);
    EXPECT_EQ(heard, c.heard);
    // The flag ends up true if a dismiss callback was passed, also when the display failed, and
    // stays false without one.
    EXPECT_EQ(Policy().IsRewardDismissed(), c.withDismiss);
    auto trigs = RewardTrigs();
    // One report per request, with "Yes" because the ad was loaded when it was asked for.
    ASSERT_EQ(trigs.size(), trigsBefore + 1);
    EXPECT_EQ(trigs.back(), "Yes hint_rv");
  }
}

TEST_F(AdManagerTest, AnUnloadedRewardedAdIsShownWhenItLoadsDuringTheWait) {
  // The start-up load fails. The view's request then starts the second load, which fills 2 s
  // later; that is why the checks below sit at 1.9 and 2.1 s.
  Sdk::Orrin::ScriptLoads(ADSDK::GetRewardedVideoID(), {{.fill = false, .latency = 0.5}, {.fill = true, .latency = 2}});
  StartAds();
  ASSERT_FALSE(Policy().IsRewardAdReady());
  std::vector<std::string> heard;
  Policy().ShowRewardAd(
      "restart_rv", [&] { heard.push_back("reward"); }, [&](const std::string& e) { heard.push_back("fail " + e); },
      [&] { heard.push_back("dismiss"); });
  EXPECT_EQ(RewardTrigs(), (std::vector<std::string>{"None restart_rv"}));
  EXPECT_EQ(view->opened, (std::vector<AdWaitType>{AdWaitType::ShowRewardAd}));
  runtime.StepSeconds(1.9);
  EXPECT_EQ(Sdk::Journal::Count("orrin", "ShowRewardedAd"), 0u);
  EXPECT_EQ(view->closes, 0);
  runtime.StepSeconds(0.2);
  EXPECT_EQ(view->closes, 1);
  // The view has answered false, and the ad is shown all the same: what counts is whether it is
  // loaded when the policy asks the wrapper for it.
  ASSERT_EQ(Sdk::Journal::Count("orrin", "ShowRewardedAd"), 1u);
  runtime.StepSeconds(5.5);
  Sdk::Orrin::CloseAd();
  runtime.StepSeconds(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"reward", "dismiss"}));
}

TEST_F(AdManagerTest, AWaitEndedByTheOtherKindsSignalAnswersWithAFailure) {
  Sdk::Orrin::ScriptLoads(ADSDK::GetRewardedVideoID(), {{.fill = false, .latency = 100}});
  // The rewarded load stays pending while the interstitial fails and later fills, so the signal
  // that ends the wait belongs to the other kind.
  Sdk::Orrin::ScriptLoads(ADSDK::GetInterstitialID(), {{.fill = false, .latency = 0.5}, {.fill = true, .latency = 1}});
  StartAds();
  std::vector<std::string> heard;
  Policy().ShowRewardAd(
      "double_hint_rv", [&] { heard.push_back("reward"); }, [&](const std::string& e) { heard.push_back("fail " + e); },
      [&] { heard.push_back("dismiss"); });
  runtime.StepSeconds(0.5);  // no interstitial yet: its retry waits 2 s after the failure at 1 s
  EXPECT_TRUE(heard.empty());
  // The retry starts at about 3 s and fills 1 s later, at 4 s; the steps so far add up to 1.6 +
  // 0.5 + 2.5 = 4.6 s.
  runtime.StepSeconds(2.5);  // the interstitial retry loads, its signal ends the wait
  EXPECT_EQ(view->closes, 1);
  // The failure text is the wrapper's own: after the wait the policy asks for the ad regardless,
  // and the wrapper refuses because nothing is loaded.
  EXPECT_EQ(heard, (std::vector<std::string>{"fail ShowRewardedAD: not ready", "dismiss"}));
  EXPECT_EQ(Sdk::Journal::Count("orrin", "ShowRewardedAd"), 0u);
}

TEST_F(AdManagerTest, WithoutAWaitViewTheAdIsAskedForAtOnce) {
  StartAds();
  // StartAds has registered a view, so it has to be removed after that call.
  AdManager::SetWaitView(nullptr);
  Policy().ShowInterstitialAd(LevelType::Mainline, 3, "home_int", nullptr);
  // No time is stepped in between, so the show happens within the request itself, without the
  // one-second pause.
  EXPECT_EQ(Sdk::Journal::Count("orrin", "ShowInterstitial"), 1u);
  EXPECT_EQ(CountLogs("[AdManager] no ad wait view is registered"), 1);
}

TEST_F(AdManagerTest, InitializeSubscribesOnceToTheAdLoadedAndAdInitNotices) {
  int loaded = 0;
  Loom::App::Event()->AddEvent(AdManager::AwardsAdsLoadEvent, Loom::EventDelegate<>([&] { ++loaded; }));
  Third::Callbacks::Ads::InvokeOnRewardedADLoaded();
  EXPECT_EQ(loaded, 0);  // nothing before Initialize, which the start-up does not call
  Policy().Initialize();
  // The second call must not add a second listener; otherwise the signal below would raise the
  // counter to 2 and write the log line twice.
  Policy().Initialize();
  Third::Callbacks::Ads::InvokeOnRewardedADLoaded();
  EXPECT_EQ(loaded, 1);
  EXPECT_EQ(CountLogs("激励视频广告加载完成"), 1);
  // The wrapper is not started in this test, so the one banner journalled comes from the policy's
  // reaction to this notice.
  Third::Callbacks::Ads::InvokeOnAdsInitComplete();
  EXPECT_EQ(Sdk::Journal::Count("orrin", "ShowBanner"), 1u);
}

}  // namespace
