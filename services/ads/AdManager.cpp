/*
 * Decides whether an ad may be shown, then drives the show through the wait view and ADSDK.
 * ShowInterstitialAd needs a loaded ad and a level that fits the remote rule before it opens the
 * wait view, and the real show happens in the callback handed to that view. A rewarded request
 * wraps its callbacks so that a dismiss step follows them, then shows at once or goes through the
 * wait view. The view sits in one static slot outside the singleton, while the dismiss flag and
 * the two listener tokens belong to the instance.
 */
#include "services/ads/AdManager.h"

#include <exception>
#include <utility>

#include "framework/core/App.h"
#include "framework/core/Format.h"
#include "framework/core/LogKit.h"
#include "platform/core/Log.h"
#include "platform/sdk/Orrin.h"
#include "services/ads/ADSDK.h"
#include "services/analytics/Analytics.h"
#include "services/common/Callbacks.h"
#include "services/remote/RemoteConfigManager.h"

namespace Marigold {
namespace {

using Loom::LogKit;
using Third::ADSDK;

std::shared_ptr<IAdWaitView>& WaitViewSlot() {
  static std::shared_ptr<IAdWaitView> view;
  return view;
}

// Opens the wait view with the callback; without a view the callback runs at once, as the view
// would report for an ad that is ready (or, for one that is not, as its show then finds none).
void OpenWaitView(AdWaitType type, std::function<void(bool)> callback, bool ready) {
  // The copied shared_ptr keeps the view alive through Open, even if SetWaitView changes the slot
  // meanwhile.
  if (auto view = WaitViewSlot()) {
    view->Open(type, std::move(callback));
    return;
  }
  LogKit::E("[AdManager] no ad wait view is registered; the ad is asked for at once");
  callback(ready);
}

}  // namespace

void AdManager::SetWaitView(std::shared_ptr<IAdWaitView> view) { WaitViewSlot() = std::move(view); }
IAdWaitView* AdManager::WaitView() { return WaitViewSlot().get(); }

// ---- interstitial ---------------------------------------------------------------------------

void AdManager::ShowInterstitialAd(LevelType levelType, int level, const std::string& placement, Action onDismissed,
                                   Action onShowFailed) {
  // Readiness first: an unloaded interstitial is reported as such even where none is due.
  if (!CanShowInterstitial(onShowFailed)) return;
  // A failed readiness check has already run onShowFailed inside CanShowInterstitial, so each
  // refusal reports once.
  if (!IsShowInter(levelType, level)) {
    LogKit::I("[GANNET_AD]播放失败，不满足播放条件");
    if (onShowFailed) onShowFailed();
    return;
  }
  ShowInterstitialAdInternal(levelType, placement, std::move(onDismissed));
}

bool AdManager::CanShowInterstitial(const Action& onShowFailed) {
  if (IsInterstitialReady()) return true;
  LogKit::I("[GANNET_AD]播放失败，插屏未加载完成");
  if (onShowFailed) onShowFailed();
  return false;
}

void AdManager::ShowInterstitialAdInternal(LevelType, const std::string& placement, Action onDismissed) {
  OpenWaitView(
      AdWaitType::ShowInterAd,
      [placement, onDismissed = std::move(onDismissed)](bool) {
        ADSDK::Instance().ShowInterstitialAD(placement, [onDismissed] {
          if (onDismissed) onDismissed();
        });
      },
      IsInterstitialReady());
}

std::shared_ptr<Bramble::ADConfig> AdManager::ReadConfig() {
  if (auto config = Third::RemoteConfigManager::GetConfig<Bramble::ADConfig>(Bramble::ADConfig::Key)) return config;
  // Not registered or unreadable: the built-in default rule.
  return std::make_shared<Bramble::ADConfig>();
}

bool AdManager::IsShowInter(LevelType levelType, int level) {
  auto rule = ReadConfig()->GetConfigItem(levelType, level);
  // Only mainline levels can pass; another level type, or a level without a rule, gives false.
  if (levelType != LevelType::Mainline || !rule) return false;
  return IsShowMainlineInter(*rule, level);
}

bool AdManager::IsShowMainlineInter(const Bramble::AdConfigItem& configItem, int level) {
  if (configItem.cdType != Bramble::AdCdType::Level) return false;
  int distance = level - configItem.levelStart;
  // A value of 0 means the start level alone, and this test also keeps the remainder below from
  // dividing by zero. With levelStart 10 and value 3 an ad is due at 10, 13 and 16; with value 0
  // only at 10.
  if (configItem.value == 0) return distance == 0;
  return distance % configItem.value == 0;
}

// ---- rewarded -------------------------------------------------------------------------------

void AdManager::ShowRewardAd(const std::string& placement, Action onRewarded, FailAction onFailed, Action onDismiss,
                             Action onCancel) {
  _isRewardDismissed = false;
  Action rewarded = onRewarded;
  FailAction failed = onFailed;
  // Without onDismiss the callbacks go on unwrapped and _isRewardDismissed stays false.
  if (onDismiss) {
    auto dismissStep = [this, onDismiss] {
      if (_isRewardDismissed) return;
      // The flag goes up before onDismiss runs, so a new request started inside onDismiss keeps
      // its own cleared flag. If both the reward and the failure callback arrive, the second finds
      // the flag set and onDismiss is not repeated.
      _isRewardDismissed = true;
      onDismiss();
    };
    rewarded = [onRewarded, dismissStep] {
      if (onRewarded) onRewarded();
      dismissStep();
    };
    failed = [onFailed, dismissStep](const std::string& error) {
      if (onFailed) onFailed(error);
      dismissStep();
    };
  }
  if (IsRewardAdReady()) {
    TrackRewardAdAnalytics(placement, true);
    ADSDK::Instance().ShowRewardedAD(placement, std::move(rewarded), std::move(failed), nullptr);
    return;
  }
  ShowUnreadyRewardAd(placement, std::move(rewarded), std::move(failed), std::move(onCancel));
}

void AdManager::ShowReadyRewardAd(const std::string& placement, Action onRewarded, FailAction onFailed, Action) {
  TrackRewardAdAnalytics(placement, true);
  ADSDK::Instance().ShowRewardedAD(placement, std::move(onRewarded), std::move(onFailed), nullptr);
}

void AdManager::ShowUnreadyRewardAd(const std::string& placement, Action onRewarded, FailAction onFailed, Action) {
  TrackRewardAdAnalytics(placement, false);
  // Copies of the callback share this one flag, so a view that reports twice still causes one
  // show.
  auto acted = std::make_shared<bool>(false);
  OpenWaitView(
      AdWaitType::ShowRewardAd,
      [acted, placement, onRewarded = std::move(onRewarded), onFailed = std::move(onFailed)](bool) {
        if (*acted) return;
        *acted = true;
        // The view is looked up when the callback runs, so one removed during the wait is not
        // touched. It closes before the ad is asked for.
        if (auto* view = WaitView()) view->Close();
        try {
          ADSDK::Instance().ShowRewardedAD(placement, onRewarded, onFailed, nullptr);
        } catch (const std::exception& e) {
          Engine::LogError(Loom::Format("RewardAd加载错误: {0}", {e.what()}));
          // When the request came from ShowRewardAd with an onDismiss, this is the wrapped
          // onFailed, so an exception from the show also ends in the dismiss step.
          if (onFailed) onFailed(e.what());
        }
      },
      IsRewardAdReady());
}

void AdManager::TrackRewardAdAnalytics(const std::string& placement, bool isFilled) {
  // No channel list is given, so Analytics::LogEvent chooses the channels. The event counts
  // requests, not finished views, as both rewarded paths send it before the show.
  Third::Analytics::Track(AdsRewardTrig, {{"Fill", isFilled ? "Yes" : "None"}, {"Scene", placement}});
}

// ---- the rest -------------------------------------------------------------------------------

bool AdManager::IsInterstitialReady() { return ADSDK::Instance().IsInterstitialADReady(); }
bool AdManager::IsRewardAdReady() { return ADSDK::Instance().IsRewardedADReady(); }
void AdManager::ShowBanner(const std::string&) { ADSDK::Instance().ShowBanner(""); }
void AdManager::HideBanner() { ADSDK::Instance().HideBanner(); }
void AdManager::ShowOrrinDebugPanel() { Engine::Sdk::Orrin::ShowMediationDebugger(); }

void AdManager::Initialize() {
  Singleton::Initialize();
  RegisterCallbacks();
}

void AdManager::RegisterCallbacks() {
  using Ads = Third::Callbacks::Ads;
  // A second call replaces the first call's subscriptions.
  Ads::OnRewardedADLoaded.RemoveListener(_rewardedLoadedToken);
  Ads::OnAdsInitComplete.RemoveListener(_adsInitCompleteToken);
  // The listeners capture this, and the tokens are the handles by which a later RegisterCallbacks
  // or ResetForTests takes them off.
  _rewardedLoadedToken = Ads::OnRewardedADLoaded.AddListener([this] { OnRewardedADLoaded(); });
  _adsInitCompleteToken = Ads::OnAdsInitComplete.AddListener([this] { OnAdsInitComplete(); });
}

void AdManager::OnRewardedADLoaded() {
  LogKit::I("激励视频广告加载完成");
  // Without an event bus the signal is dropped.
  if (auto* bus = Loom::App::Event()) bus->DispatchEvent(AwardsAdsLoadEvent);
}

void AdManager::OnAdsInitComplete() { ShowBanner("game"); }

void AdManager::ResetForTests() {
  Third::Callbacks::Ads::OnRewardedADLoaded.RemoveListener(_rewardedLoadedToken);
  Third::Callbacks::Ads::OnAdsInitComplete.RemoveListener(_adsInitCompleteToken);
  _rewardedLoadedToken = _adsInitCompleteToken = 0;
  _isRewardDismissed = false;
  SetWaitView(nullptr);
}

}  // namespace Marigold
