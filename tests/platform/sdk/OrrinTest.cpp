#include "platform/sdk/Orrin.h"

#include <string>
#include <vector>

#include "platform/sdk/Corvane.h"
#include "platform/sdk/Network.h"
#include "tests/platform/sdk/SdkFixture.h"

using namespace Engine::Sdk;

namespace {

constexpr const char* kInter = "inter-unit";
constexpr const char* kReward = "reward-unit";
constexpr const char* kBanner = "banner-unit";

// Every notification of the SDK as one line ("interstitialLoaded inter-unit"), in order.
class OrrinTest : public SdkFixture {
 protected:
  OrrinTest() {
    auto& e = Orrin::Events();
    Watch(e.sdkInitialized, "sdkInitialized");
    Watch(e.revenuePaid, "revenuePaid");
    Watch(e.bannerLoaded, "bannerLoaded");
    Watch(e.bannerLoadFailed, "bannerLoadFailed");
    Watch(e.interstitialLoaded, "interstitialLoaded");
    Watch(e.interstitialLoadFailed, "interstitialLoadFailed");
    Watch(e.interstitialDisplayFailed, "interstitialDisplayFailed");
    Watch(e.interstitialDisplayed, "interstitialDisplayed");
    Watch(e.interstitialClicked, "interstitialClicked");
    Watch(e.interstitialHidden, "interstitialHidden");
    Watch(e.rewardedLoaded, "rewardedLoaded");
    Watch(e.rewardedDisplayFailed, "rewardedDisplayFailed");
    Watch(e.rewardedDisplayed, "rewardedDisplayed");
    Watch(e.rewardedHidden, "rewardedHidden");
    Watch(e.rewardedReceivedReward, "rewardedReceivedReward");
  }

  // Handles signals whose first argument is the ad unit; whatever follows is accepted and ignored,
  // so one template fits loads, errors and rewards. The name is captured by value because the
  // listener outlives this call.
  template <class... Args>
  void Watch(Engine::Signal<std::string, Args...>& signal, std::string name) {
    signal.AddListener([this, name](const std::string& unit, const Args&...) { seen.push_back(name + " " + unit); });
  }
  // This signal carries no ad unit, so its line is the bare name.
  void Watch(Engine::Signal<SdkConfiguration>& signal, std::string name) {
    signal.AddListener([this, name](const SdkConfiguration&) { seen.push_back(name); });
  }

  // Hands over the lines and leaves the list empty. A call whose result is ignored serves to drop
  // events a test does not care about.
  std::vector<std::string> Take() { return std::exchange(seen, {}); }

  std::vector<std::string> seen;
};

TEST_F(OrrinTest, InitialisationAndLoadsAnswerAfterTheirKnobDelays) {
  // With an init delay of 1.0 the SDK must be unready at 0.9 and ready at 1.1; with a load latency
  // of 2.0 the ad must be missing at 1.9 and there at 2.1.
  Settings({{"stand_ins", {{"orrin", {{"init_delay", 1.0}, {"load_latency", 2.0}}}}}});
  Orrin::InitializeSdk();
  runtime.StepSeconds(0.9);
  EXPECT_FALSE(Orrin::IsInitialized());
  runtime.StepSeconds(0.2);
  EXPECT_TRUE(Orrin::IsInitialized());
  EXPECT_EQ(Take(), std::vector<std::string>{"sdkInitialized"});

  Orrin::LoadInterstitial(kInter);
  runtime.StepSeconds(1.9);
  EXPECT_FALSE(Orrin::IsInterstitialReady(kInter));
  runtime.StepSeconds(0.2);
  EXPECT_TRUE(Orrin::IsInterstitialReady(kInter));
  EXPECT_EQ(Take(), std::vector<std::string>{"interstitialLoaded inter-unit"});
}

TEST_F(OrrinTest, ScriptedFailuresComeFirstAndABusyUnitIgnoresLoads) {
  // One outcome is scripted, so it applies to the first load, which fails after 0.5 seconds; the
  // later load falls back to the normal behaviour and fills.
  Orrin::ScriptLoads(kReward, {{.fill = false, .latency = 0.5, .errorCode = 3, .message = "timeout"}});
  std::string message;
  // The recorded lines hold just the event and the unit, so the message needs a listener of its
  // own.
  Orrin::Events().rewardedLoadFailed.AddListener([&](const std::string&, const AdError& e) { message = e.message; });
  Orrin::LoadRewardedAd(kReward);
  Orrin::LoadRewardedAd(kReward);  // ignored: already loading
  runtime.StepSeconds(0.6);
  EXPECT_EQ(message, "timeout");
  // The journal counts calls made, including the one that was ignored.
  EXPECT_EQ(Journal::Count("orrin", "LoadRewardedAd"), 2u);

  Orrin::LoadRewardedAd(kReward);
  runtime.StepSeconds(1.1);
  EXPECT_TRUE(Orrin::IsRewardedAdReady(kReward));
}

TEST_F(OrrinTest, LoadsFailAtOnceWithoutNetwork) {
  Network::SetReachable(false);
  int code = 0;
  Orrin::Events().interstitialLoadFailed.AddListener([&](const std::string&, const AdError& e) { code = e.code; });
  Orrin::LoadInterstitial(kInter);
  // One frame is enough: without a network the failure does not wait for the load latency.
  runtime.Step(1);
  EXPECT_EQ(code, -1009);
}

TEST_F(OrrinTest, FillRateZeroNeverFills) {
  Settings({{"stand_ins", {{"orrin", {{"fill_rate", 0.0}, {"load_latency", 0.1}}}}}});
  Orrin::LoadInterstitial(kInter);
  runtime.StepSeconds(0.2);
  EXPECT_EQ(Take(), std::vector<std::string>{"interstitialLoadFailed inter-unit"});
}

TEST_F(OrrinTest, ShowingAnUnloadedAdFailsToDisplay) {
  // No load comes first. The refusal is reported as a notification, so the test steps time before
  // looking.
  Orrin::ShowRewardedAd(kReward);
  runtime.StepSeconds(0.2);
  EXPECT_EQ(Take(), std::vector<std::string>{"rewardedDisplayFailed reward-unit"});
}

TEST_F(OrrinTest, AScriptedDisplayFailureUsesUpTheAd) {
  Orrin::ScriptShows(kInter, {ShowOutcome::DisplayFail});
  Orrin::LoadInterstitial(kInter);
  runtime.StepSeconds(1.1);
  // Drops the line for the successful load, leaving the show as the sole subject of the next
  // check.
  Take();
  Orrin::ShowInterstitial(kInter);
  runtime.StepSeconds(0.2);
  EXPECT_EQ(Take(), std::vector<std::string>{"interstitialDisplayFailed inter-unit"});
  // The ad was loaded, so being unready now shows that the failed display consumed it. Another
  // show needs a new load.
  EXPECT_FALSE(Orrin::IsInterstitialReady(kInter));
}

TEST_F(OrrinTest, ARewardedAdEarnsItsRewardOnlyWhenWatchedToTheEnd) {
  Settings({{"stand_ins", {{"orrin", {{"reward_seconds", 3.0}, {"revenue_rewarded", 0.04}}}}}});
  double revenue = 0;
  Orrin::Events().revenuePaid.AddListener([&](const std::string&, const AdInfo& ad) { revenue = ad.revenue; });

  Orrin::LoadRewardedAd(kReward);
  runtime.StepSeconds(1.1);
  Orrin::ShowRewardedAd(kReward);
  // True straight after the call, before a frame has run.
  EXPECT_TRUE(Orrin::IsShowing());
  runtime.StepSeconds(1.0);
  // One second of the required three has passed. The impression is still paid, since revenue
  // belongs to displaying the ad, but no reward line may appear.
  Orrin::CloseAd();  // early
  runtime.Step(2);
  EXPECT_EQ(Take(), (std::vector<std::string>{"rewardedLoaded reward-unit", "rewardedDisplayed reward-unit",
                                              "revenuePaid reward-unit", "rewardedHidden reward-unit"}));
  EXPECT_DOUBLE_EQ(revenue, 0.04);

  // The first ad was used up by being shown, so the second showing needs its own load.
  Orrin::LoadRewardedAd(kReward);
  runtime.StepSeconds(1.1);
  Orrin::ShowRewardedAd(kReward);
  runtime.StepSeconds(3.2);
  Orrin::CloseAd();
  runtime.Step(2);
  auto seenNow = Take();
  // Guards the indexing below. The five lines are loaded, displayed, revenue paid, reward and
  // hidden, which puts the reward at index 3, ahead of the hiding.
  ASSERT_EQ(seenNow.size(), 5u);
  EXPECT_EQ(seenNow[3], "rewardedReceivedReward reward-unit");
  EXPECT_EQ(seenNow[4], "rewardedHidden reward-unit");
  EXPECT_FALSE(Orrin::IsShowing());
}

TEST_F(OrrinTest, AutoCloseEndsAShownAd) {
  Settings({{"stand_ins", {{"orrin", {{"auto_close_seconds", 2.0}}}}}});
  Orrin::LoadInterstitial(kInter);
  runtime.StepSeconds(1.1);
  Orrin::ShowInterstitial(kInter);
  // Nothing calls CloseAd here; 2.3 seconds is just past the configured 2.0, so the ad must have
  // closed by itself.
  runtime.StepSeconds(2.3);
  EXPECT_FALSE(Orrin::IsShowing());
  EXPECT_EQ(Take().back(), "interstitialHidden inter-unit");
}

TEST_F(OrrinTest, AShownBannerPaysOneImpressionPerLoadAndRefreshes) {
  Settings({{"stand_ins", {{"orrin", {{"banner_refresh", 10.0}}}}}});
  Orrin::CreateBanner(kBanner, BannerPosition::BottomCenter);
  Orrin::StartBannerAutoRefresh(kBanner);
  runtime.StepSeconds(1.1);
  EXPECT_EQ(Take(), std::vector<std::string>{"bannerLoaded banner-unit"});
  Orrin::ShowBanner(kBanner);
  // The second call shows the same loaded ad again and must not pay a second impression.
  Orrin::ShowBanner(kBanner);
  EXPECT_EQ(Take(), std::vector<std::string>{"revenuePaid banner-unit"});

  runtime.StepSeconds(10.0);  // the refresh loads a new ad
  // The banner is still on screen, so a refreshed ad pays as soon as it is loaded, with no new
  // call to show it.
  EXPECT_EQ(Take(), (std::vector<std::string>{"bannerLoaded banner-unit", "revenuePaid banner-unit"}));
  Orrin::StopBannerAutoRefresh(kBanner);
  // Two full refresh periods pass, so a timer that was still running would have left lines behind.
  runtime.StepSeconds(20.0);
  EXPECT_TRUE(Take().empty());
}

TEST_F(SdkFixture, BidsAnswerOnceAndADestroyedRequestNotAtAll) {
  // The outcomes are used up in order by the video requests: slot-a gets no bid and slot-b gets
  // one.
  Corvane::ScriptBids(BidKind::Video, {false, true});
  std::vector<std::string> answers;
  auto record = [&](const std::optional<BidResponse>& bid, const std::optional<BidError>& error) {
    // An answer carries either a bid or an error, so the error is read only when there is no bid.
    answers.push_back(bid ? "bid " + bid->slotId : "error " + std::to_string(error->code));
  };
  Corvane::VideoRequest(320, 480, "slot-a")->Fetch(record);
  Corvane::VideoRequest(320, 480, "slot-b")->Fetch(record);
  auto dropped = Corvane::BannerRequest(320, 50, "slot-c");
  dropped->Fetch(record);
  // Destroyed while the answer is still pending, so its callback must never run; slot-c is missing
  // from the final list.
  dropped->DestroyFetchManager();
  runtime.StepSeconds(0.2);
  // The answers are due later than 0.2 and no later than 0.4 seconds after the fetch.
  EXPECT_TRUE(answers.empty());
  runtime.StepSeconds(0.2);
  EXPECT_EQ(answers, (std::vector<std::string>{"error 204", "bid slot-b"}));
}

}  // namespace
