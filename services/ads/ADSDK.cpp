/*
 * Connects the game's ad calls to the Orrin SDK's events, with a Corvane bidding channel feeding
 * bids into the units. Initialize registers the listeners, starts both SDKs and restores the
 * stored banner batch; the SDK's ready event then triggers the first loads. From there each
 * full-screen unit runs a loop: request, loaded or failed event, show, closing event, delayed
 * request. A show parks the caller's callbacks and placement in members, and the later events read
 * them, so one interstitial and one rewarded show can be pending at a time. Revenue events take a
 * separate path that sums banners and reports other formats one by one.
 */
#include "services/ads/ADSDK.h"

#include <algorithm>
#include <cmath>

#include "framework/core/App.h"
#include "framework/core/Format.h"
#include "framework/core/LogKit.h"
#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/core/Numbers.h"
#include "platform/core/Runtime.h"
#include "platform/core/Settings.h"
#include "platform/sdk/Gannet.h"
#include "platform/sdk/Network.h"
#include "services/analytics/Analytics.h"
#include "services/analytics/QuillMgr.h"
#include "services/common/BusEvent.h"
#include "services/common/Callbacks.h"
#include "services/common/CoroutineUtil.h"
#include "services/common/GameDefine.h"

namespace Third {
namespace {

using Engine::Sdk::Orrin;
using Loom::LogKit;

// The pause after an ad closes or fails to display. It is separate from the load back-off and
// leaves the retry counters alone.
constexpr double kReloadSeconds = 2.0;

// Seconds since start-up, used only for measuring load times. It falls back to 0 when there is no
// current runtime.
double Now() {
  auto* runtime = Engine::Runtime::Current();
  return runtime ? runtime->RealtimeSinceStartup() : 0.0;
}

// Lets the ad format be compared without regard to case. The lambda takes unsigned char because
// std::tolower is undefined for negative char values.
std::string Lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

Loom::LocalStorageKit* Storage() { return Loom::App::LocalStorage(); }

std::string FailureText(const char* head, const Engine::Sdk::AdError& error) {
  return std::string(head) + error.mediatedNetworkInfo + ", Message: " + error.message;
}

// The back-off after consecutive load failures: 2, 4, 8, 8, … seconds.
double BackOffSeconds(int attempt) { return std::pow(2.0, std::min(3, attempt)); }

}  // namespace

std::string ADSDK::GetBannerID() { return Engine::Settings::GetString("sdk.orrin.banner_unit"); }
std::string ADSDK::GetInterstitialID() { return Engine::Settings::GetString("sdk.orrin.interstitial_unit"); }
std::string ADSDK::GetRewardedVideoID() { return Engine::Settings::GetString("sdk.orrin.rewarded_unit"); }

// The service flag is set before the SDK has finished starting, so true here does not mean that an
// ad can be shown. The show methods therefore ask the SDK for readiness as well.
bool ADSDK::IsInitialized() const { return Orrin::IsInitialized() || _isServiceStarted; }
bool ADSDK::IsNetworkEnabled() const { return Engine::Sdk::Network::IsReachable(); }

// Only the first call has an effect: a later one returns at once, and its callback is neither
// stored nor run. The flag is set before anything else so that a nested call also stops at the
// guard.
void ADSDK::Initialize(Action callback, bool isDebugMode) {
  if (IsInitialized()) return;
  _isServiceStarted = true;
  _isDebugMode = isDebugMode;
  _onSdkInitReady = std::move(callback);
  LogKit::I("AD SDK Start Init");

  auto& events = Orrin::Events();
  events.sdkInitialized.AddListener(
      [this](const auto& configuration) { OnOrrinSdkInitializedCallBack(configuration); });
  // The handler takes a pointer because it also accepts a null record, so the listener passes the
  // address of its reference. That address is good only during the call.
  events.revenuePaid.AddListener(
      [this](const std::string& unit, const AdInfo& info) { OnAdRevenuePaidEvent(unit, &info); });
  events.bannerLoaded.AddListener(
      [this](const std::string& unit, const AdInfo& info) { OnBannerLoadedEvent(unit, info); });
  events.interstitialLoaded.AddListener(
      [this](const auto& unit, const auto& info) { OnInterstitialLoadedEvent(unit, info); });
  events.interstitialLoadFailed.AddListener(
      [this](const auto& unit, const auto& error) { OnInterstitialFailedEvent(unit, error); });
  events.interstitialDisplayFailed.AddListener([this](const auto& unit, const auto& error, const auto& info) {
    InterstitialFailedToDisplayEvent(unit, error, info);
  });
  events.interstitialClicked.AddListener(
      [this](const auto& unit, const auto& info) { OnInterstitialClickEvent(unit, info); });
  events.interstitialDisplayed.AddListener(
      [this](const auto& unit, const auto& info) { OnInterstitialDisplayEvent(unit, info); });
  events.interstitialHidden.AddListener(
      [this](const auto& unit, const auto& info) { OnInterstitialDismissedEvent(unit, info); });
  events.rewardedLoaded.AddListener(
      [this](const auto& unit, const auto& info) { OnRewardedAdLoadedEvent(unit, info); });
  events.rewardedLoadFailed.AddListener(
      [this](const auto& unit, const auto& error) { OnRewardedAdFailedEvent(unit, error); });
  events.rewardedDisplayFailed.AddListener([this](const auto& unit, const auto& error, const auto& info) {
    OnRewardedAdFailedToDisplayEvent(unit, error, info);
  });
  events.rewardedDisplayed.AddListener(
      [this](const auto& unit, const auto& info) { OnRewardedAdDisplayedEvent(unit, info); });
  events.rewardedClicked.AddListener(
      [this](const auto& unit, const auto& info) { OnRewardedAdClickedEvent(unit, info); });
  events.rewardedHidden.AddListener(
      [this](const auto& unit, const auto& info) { OnRewardedAdDismissedEvent(unit, info); });
  events.rewardedReceivedReward.AddListener([this](const auto& unit, const auto& reward, const auto& info) {
    OnRewardedAdReceivedRewardEvent(unit, reward, info);
  });

  Orrin::SetVerboseLogging(false);
  // Starting the SDK comes after all the listeners are registered; otherwise a ready event raised
  // during the start would find no listener and the first loads would not happen.
  InitService();
  Orrin::StartBannerAutoRefresh(GetBannerID());
  LoadBannerBatch();
}

void ADSDK::InitService() {
  Orrin::InitializeSdk();
  Orrin::SetUserId(Engine::Sdk::Gannet::GetDeviceId());
  // The channel is created after the SDK start, so the request methods test the pointer first. A
  // request that comes before this point simply loads without bidding.
  _corvaneChannel = std::make_shared<AdChanelCorvane>();
  _corvaneChannel->Initialize();
  _corvaneChannel->OnBannerRequestOver = [](bool success, bool) {
    Engine::LogInfo(Loom::Format("--- [Corvane] Async banner response, success:{0} -> OnLoadOrrinBanner",
                                 {LogKit::ToText(success)}));
  };
  _corvaneChannel->OnInterstitialRequestOver = [this](bool success, bool firstLoad) {
    Engine::LogInfo(
        Loom::Format("--- [Corvane] Async IV response, success:{0} -> OnLoadOrrinIV", {LogKit::ToText(success)}));
    // The first load went out without waiting for the bid, so the first successful bid loads the
    // unit again, now with the bid attached. Passing false keeps this second load from asking for
    // another bid. Later reports arrive as (true, false) and stop here, since the load that caused
    // them is already on its way.
    if (success && firstLoad) LoadOrrinInterstitial(false);
  };
  _corvaneChannel->OnRewardRequestOver = [this](bool success, bool firstLoad) {
    Engine::LogInfo(
        Loom::Format("--- [Corvane] Async RV response, success:{0} > OnLoadOrrinRV", {LogKit::ToText(success)}));
    if (success && firstLoad) LoadOrrinRewardAd(false);
  };
}

void ADSDK::OnOrrinSdkInitializedCallBack(const Engine::Sdk::SdkConfiguration&) {
  LogKit::I("AD SDK Init Success");
  // The caller's callback and the global notification both run before the first ad requests, so
  // whatever they set up is in place when loading begins.
  if (_onSdkInitReady) _onSdkInitReady();
  Callbacks::Ads::InvokeOnAdsInitComplete();
  OnOrrinSdkReady();
}

void ADSDK::OnOrrinSdkReady() {
  RequestBannerAD(true);
  RequestInterstitialAD();
  RequestRewardedAD();
}

// Interstitial requests pass through this check when they run, including delayed ones. Rewarded
// requests check only initialization and leave network trouble to the load-failed event.
bool ADSDK::CanLoadAds() { return IsInitialized() && IsNetworkEnabled(); }

// ---- banner ---------------------------------------------------------------------------------

void ADSDK::RequestBannerAD(bool loadCorvane) {
  // The bid arrives asynchronously and banner creation does not wait for it. A bid that comes
  // later is attached to the unit by the channel.
  if (loadCorvane && _corvaneChannel) _corvaneChannel->LoadBannerAD();
  LoadOrrinBannerAd();
}

void ADSDK::LoadOrrinBannerAd() {
  _badsloadStartTime = Now();
  Orrin::CreateBanner(GetBannerID(), Engine::Sdk::BannerPosition::BottomCenter);
  Orrin::SetBannerExtraParameter(GetBannerID(), "adaptive_banner", "true");
  Orrin::SetBannerBackgroundColor(GetBannerID(), _backColor);
}

void ADSDK::ShowBanner(const std::string& category) {
  _badsCategory = category;
  Orrin::ShowBanner(GetBannerID());
  Orrin::SetBannerBackgroundColor(GetBannerID(), _backColor);
}

void ADSDK::HideBanner() { Orrin::HideBanner(GetBannerID()); }

void ADSDK::OnBannerLoadedEvent(const std::string&, const AdInfo&) { Callbacks::Ads::InvokeOnBannerADLoaded(); }

// Converts the banner height from screen pixels to a scale 1920 units high and sends the result
// over the bus. For example, a height of 168 on a 2400-pixel screen gives 168 / 2400 * 1920 =
// 134.4; with the base of 20 that is 154.4, sent as 154. The base applies only when the safe area
// starts at 0 and the device is not a tablet. A screen height of 0 skips the division and sends
// the base alone.
void ADSDK::SetBannerOffset(float bannerHeight) {
  auto screen = Engine::Device::ScreenSize();
  float base = (Engine::Device::SafeArea().y == 0 && !Orrin::IsTablet()) ? 20.0f : 0.0f;
  float offset = base + (screen.height > 0 ? bannerHeight / static_cast<float>(screen.height) * 1920.0f : 0.0f);
  DispatchNow<int>(GameDefine::Event::BANNEROFFSET, static_cast<int>(std::nearbyint(offset)));
}

// ---- interstitial ---------------------------------------------------------------------------

void ADSDK::RequestInterstitialAD() {
  if (CanLoadAds()) LoadOrrinInterstitial(true);
}

// Starts the bid and the SDK load side by side. `loadCorvane` is false only when a bid has just
// succeeded and the unit is loaded again to use it.
void ADSDK::LoadOrrinInterstitial(bool loadCorvane) {
  _iadsLoadStartTime = Now();
  if (loadCorvane && _corvaneChannel) _corvaneChannel->LoadInterstitialAD();
  Orrin::LoadInterstitial(GetInterstitialID());
}

bool ADSDK::IsInterstitialADReady() { return IsInitialized() && Orrin::IsInterstitialReady(GetInterstitialID()); }

// Both early exits run the dismiss callback before returning, so game flow that waits for the ad
// can continue. A missing fill is tracked, while a call before initialization is only logged.
void ADSDK::ShowInterstitialAD(const std::string& category, Action dismissAction) {
  if (!IsInitialized()) {
    LogKit::W("广告未初始化完成，无法显示插屏广告");
    if (dismissAction) dismissAction();
    return;
  }
  if (!IsInterstitialADReady()) {
    LogKit::W("插屏没有加载准备好，无法显示插屏广告");
    Analytics::Track("AdsInterTrig", {{"Fill", "None"}, {"Scene", category}});
    if (dismissAction) dismissAction();
    return;
  }
  Analytics::Track("AdsInterTrig", {{"Fill", "Yes"}, {"Scene", category}});
  DispatchNow<std::string>(GameDefine::Event::EventInterstitialAd, category);
  // The placement and the callback must be stored before the SDK is asked to show, because the
  // display, click and close handlers read them from these members.
  _iadsCategory = category;
  _interstitialDismissAction = std::move(dismissAction);
  Orrin::ShowInterstitial(GetInterstitialID());
}

void ADSDK::OnInterstitialLoadedEvent(const std::string&, const AdInfo&) {
  // A successful load ends the run of failures, so the next failure starts again at a 2 second
  // delay.
  _interstitialRetryAttempt = 0;
  Callbacks::Ads::InvokeOnInterstitialADLoaded();
}

void ADSDK::OnInterstitialFailedEvent(const std::string&, const AdError& error) {
  LogKit::E(FailureText("OnInterstitialFailedEvent AdLoadFailureInfo:", error));
  Callbacks::Ads::InvokeOnInterstitialADFailed();
  // The counter is raised before the delay is computed: the first failure waits 2^1 = 2 seconds,
  // the third 2^3 = 8, and the fourth also 8 because the exponent stops at 3.
  ++_interstitialRetryAttempt;
  ReloadLater(BackOffSeconds(_interstitialRetryAttempt), &ADSDK::RequestInterstitialAD);
}

void ADSDK::InterstitialFailedToDisplayEvent(const std::string&, const AdError& error, const AdInfo&) {
  LogKit::E(FailureText("InterstitialFailedToDisplayEvent AdLoadFailureInfo:", error));
  // The caller waits for the end of its interstitial: a display failure ends it too.
  if (auto dismiss = std::exchange(_interstitialDismissAction, nullptr)) dismiss();
  ReloadLater(kReloadSeconds, &ADSDK::RequestInterstitialAD);
}

void ADSDK::OnInterstitialDisplayEvent(const std::string&, const AdInfo&) {
  Analytics::Track("AdsInterDisplay", {{"Scene", _iadsCategory}});
}

void ADSDK::OnInterstitialClickEvent(const std::string&, const AdInfo&) {
  Analytics::Track("AdsInterClick", {{"Scene", _iadsCategory}});
}

void ADSDK::OnInterstitialDismissedEvent(const std::string&, const AdInfo&) {
  // The member is emptied before the callback runs. If the callback shows another interstitial,
  // the new callback goes into the empty member and is not wiped afterwards, and a repeated close
  // event finds nothing to call.
  if (auto dismiss = std::exchange(_interstitialDismissAction, nullptr)) dismiss();
  ReloadLater(kReloadSeconds, &ADSDK::RequestInterstitialAD);
}

// ---- rewarded -------------------------------------------------------------------------------

void ADSDK::RequestRewardedAD() {
  if (IsInitialized()) LoadOrrinRewardAd(true);
}

void ADSDK::LoadOrrinRewardAd(bool loadCorvane) {
  _radsLoadStartTime = Now();
  if (loadCorvane && _corvaneChannel) _corvaneChannel->LoadRewardAD();
  Orrin::LoadRewardedAd(GetRewardedVideoID());
}

bool ADSDK::IsRewardedADReady() { return IsInitialized() && Orrin::IsRewardedAdReady(GetRewardedVideoID()); }

// When the ad cannot be shown, only the fail callback runs; the dismiss callback belongs to ads
// that were opened. The early exits leave the members untouched, so they do not disturb a request
// that is already pending.
void ADSDK::ShowRewardedAD(const std::string& category, Action rewardAction, FailAction failAction,
                           Action dismissAction) {
  if (!IsInitialized()) {
    LogKit::W("广告未初始化完成，无法显示视频广告");
    if (failAction) failAction("ShowRewardedAD: not initialized");
    return;
  }
  if (!IsRewardedADReady()) {
    LogKit::W("广告没有准备好，无法显示视频广告");
    if (failAction) failAction("ShowRewardedAD: not ready");
    return;
  }
  DispatchNow<std::string>(GameDefine::Event::EventRewardAd, category);
  _rewardCategory = category;
  _rewardAction = std::move(rewardAction);
  _failAction = std::move(failAction);
  _dismissAction = std::move(dismissAction);
  // Cleared for each show, so that a reward from an earlier ad cannot block this one's callback or
  // hide an early close.
  _rewardEarned = false;
  Orrin::ShowRewardedAd(GetRewardedVideoID());
}

void ADSDK::OnRewardedAdLoadedEvent(const std::string&, const AdInfo&) {
  _rewardRetryAttempt = 0;
  Callbacks::Ads::InvokeOnRewardedADLoaded();
  DispatchNow(GameDefine::Event::KYREWARDADLOADED);
}

void ADSDK::OnRewardedAdFailedEvent(const std::string&, const AdError& error) {
  LogKit::E(FailureText("OnRewardedAdFailedEvent AdLoadFailureInfo:", error));
  ++_rewardRetryAttempt;
  Callbacks::Ads::InvokeOnRewardADFailed();
  ReloadLater(BackOffSeconds(_rewardRetryAttempt), &ADSDK::RequestRewardedAD);
}

void ADSDK::OnRewardedAdFailedToDisplayEvent(const std::string&, const AdError& error, const AdInfo&) {
  LogKit::E(FailureText("OnRewardedAdFailedToDisplayEvent AdLoadFailureInfo:", error));
  // The callback is copied out first because EndRewardedRequest clears the members. Clearing
  // before the call lets the callback start a new rewarded show without losing its callbacks.
  auto fail = _failAction;
  EndRewardedRequest();
  if (fail) fail("OnRewardedAdFailedToDisplayEvent");
  ReloadLater(kReloadSeconds, &ADSDK::RequestRewardedAD);
}

void ADSDK::OnRewardedAdDisplayedEvent(const std::string&, const AdInfo&) {
  LogKit::I("OnRewardedAdDisplayedEvent");
  Analytics::Track("AdsRewardDisplay", {{"Scene", _rewardCategory}});
}

void ADSDK::OnRewardedAdClickedEvent(const std::string&, const AdInfo&) {
  LogKit::I("OnRewardedAdClickedEvent");
  Analytics::Track("AdsRewardClick", {{"Scene", _rewardCategory}});
}

void ADSDK::OnRewardedAdDismissedEvent(const std::string&, const AdInfo&) {
  LogKit::I("OnRewardedAdDismissedEvent");
  // Takes what is needed out of the members, then clears them, so that a callback may safely open
  // the next ad.
  auto dismiss = _dismissAction;
  auto fail = _failAction;
  bool earned = _rewardEarned;
  EndRewardedRequest();
  // A dismiss callback takes precedence and runs whether or not the reward was earned; its caller
  // tells the cases apart by whether the reward callback ran. Without one, an unearned close calls
  // fail, and an earned close calls nothing more.
  if (dismiss)
    dismiss();
  else if (!earned && fail)
    fail("OnRewardedAdDismissedEvent: closed before the reward");
  ReloadLater(kReloadSeconds, &ADSDK::RequestRewardedAD);
}

void ADSDK::OnRewardedAdReceivedRewardEvent(const std::string&, const Engine::Sdk::AdReward&, const AdInfo&) {
  LogKit::I("OnRewardedAdReceivedRewardEvent");
  Analytics::Track("AdsRewardGain", {{"Scene", _rewardCategory}});
  // The flag limits the reward callback to one run per show, even if the event repeats. It is set
  // before the callback runs and is read again when the ad closes.
  if (_rewardEarned) return;
  _rewardEarned = true;
  if (auto reward = std::exchange(_rewardAction, nullptr)) reward();
}

void ADSDK::EndRewardedRequest() {
  _rewardAction = nullptr;
  _failAction = nullptr;
  _dismissAction = nullptr;
  _rewardEarned = false;
}

// Schedules one of the request methods by member pointer; a virtual one still resolves to its
// override. The request tests its conditions when the delay ends, not when it is scheduled. The
// lambda holds a plain `this`, so the object must outlive the delay.
void ADSDK::ReloadLater(double seconds, void (ADSDK::*request)()) {
  CoroutineUtil::Instance()->StartDelayed(seconds, [this, request] { (this->*request)(); });
}

// ---- revenue --------------------------------------------------------------------------------

void ADSDK::OnAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo* info) {
  // Unit ids are identifiers of the build: the log shows them masked.
  std::string shown = Engine::Sdk::MaskIdentifiers(adUnitId);
  LogKit::I("OnAdRevenuePaidEvent = " + shown);
  AnalyticsMgr::AddLog("[Event] OnAdRevenuePaidEvent = " + shown);
  if (!info) return;
  double revenue = info->revenue;
  // The social SDK and the bus receive the amount narrowed to float, for every format and without
  // batching. The banner sum below adds the full double.
  QuillMgr::Instance().LogAdImpression(static_cast<float>(revenue));
  DispatchNow<std::string, float, std::string, std::string>(
      GameDefine::Event::EventRevenue, adUnitId, static_cast<float>(revenue), info->networkName, info->adFormat);
  if (Lowered(info->adFormat) == "banner") {
    // Count and sum are stored after every banner, so a partly filled batch is picked up again by
    // LoadBannerBatch. For example, 20 banners of 0.0005 each produce one report of 0.01.
    ++_bannerImpressionCount;
    _bannerRevenue += revenue;
    StoreBannerBatch();
    // At 20 or more: a count left above 20 by an interrupted run still reports.
    if (_bannerImpressionCount >= BannerBatchSize) {
      _bannerImpressionCount = 0;
      // The sum has to be reported before it is cleared. The zeros are then stored and saved, so
      // that a restart does not report the same batch again.
      OnAdImpression(*info, _bannerRevenue);
      _bannerRevenue = 0;
      StoreBannerBatch();
      if (auto* storage = Storage()) storage->Save();
    }
  } else {
    // The -1 stands for "no batch sum" and makes OnAdImpression use the revenue of this record.
    OnAdImpression(*info, -1);
  }
  Analytics::GannetLogRevenue(*info);
}

void ADSDK::OnAdImpression(const AdInfo& info, double value) {
  // Only a positive value replaces the record's own revenue. For a banner batch the value is the
  // sum, while network and format come from the banner that completed it.
  double v = value > 0 ? value : info.revenue;
  Analytics::Track("ad_impression", {{"channel", info.networkName},
                                     {"sort", info.adFormat},
                                     {"value", v},
                                     {Engine::Sdk::Gannet::RevenueParameter, v},
                                     {"currency", "USD"}});
}

// The revenue sum is kept as the text of a double; a float written by an earlier version is read too.
void ADSDK::LoadBannerBatch() {
  // Without storage the batch lives in memory only: loading keeps the current values, and storing
  // does nothing.
  auto* storage = Storage();
  if (!storage) return;
  _bannerImpressionCount = storage->GetData(BannerImpressionCountKey, 0);
  auto text = storage->GetData(BannerRevenueKey, std::string_view(""));
  auto parsed = Engine::ParseDouble(text);
  // Text that does not parse leads to a second read of the same key as a float, which yields 0
  // when no float is stored.
  _bannerRevenue = parsed ? *parsed : storage->GetData(BannerRevenueKey, 0.0f);
}

void ADSDK::StoreBannerBatch() {
  auto* storage = Storage();
  if (!storage) return;
  storage->SetData(BannerImpressionCountKey, _bannerImpressionCount);
  storage->SetData(BannerRevenueKey, Engine::FormatDouble(_bannerRevenue));
}

// ---- the rest -------------------------------------------------------------------------------

void ADSDK::SetMuted(bool muted) { Orrin::SetMuted(muted); }

// Measures once per start: with a start of 12.5 and a current time of 14.0 it returns 1500 and
// sets the caller's variable to 0. A new start time must be set before the next measurement, or
// the result counts from start-up. Fractions of a millisecond are cut off.
int ADSDK::GetAdsLoadDuration(double& startTime) {
  int milliseconds = static_cast<int>((Now() - startTime) * 1000);
  startTime = 0;
  return milliseconds;
}

void ADSDK::OnLoadBads() { _badsloadStartTime = Now(); }
void ADSDK::OnLoadIads() { _iadsLoadStartTime = Now(); }
void ADSDK::OnLoadRads() { _radsLoadStartTime = Now(); }

void ADSDK::ResetForTests() {
  _isServiceStarted = false;
  _isDebugMode = false;
  _onSdkInitReady = nullptr;
  // Releasing the channel also silences bids still in flight, as long as nothing else owns it:
  // their handlers hold weak pointers and return when the lock fails.
  _corvaneChannel.reset();
  _bannerImpressionCount = 0;
  _bannerRevenue = 0;
  _badsCategory.clear();
  _iadsCategory = "main";
  _interstitialRetryAttempt = 0;
  _interstitialDismissAction = nullptr;
  _rewardCategory = "main";
  _rewardRetryAttempt = 0;
  EndRewardedRequest();
}

}  // namespace Third
