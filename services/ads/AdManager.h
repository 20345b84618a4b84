#pragma once
// The game's ad placement policy: level, home, room and slider screens ask here for
// an ad of a named placement. An interstitial is shown only when one is loaded and the
// remote-configured cadence of "ad_config" makes it due at the level; a rewarded ad is shown at
// once when loaded, else after the ad wait view has waited for one. Every rewarded request is
// reported as "AdsRewardTrig" with its fill state, and its dismiss callback runs at most once.
//
// The ad wait view (LoadingPopup) is a view of the home screens, which sit above this
// library: it registers itself with SetWaitView. Without one the ad is asked for at once, as if
// the view had reported.
//
// The ads are reached through the ad wrapper ADSDK, which the hub's facades (ThirdSDK::
// ShowInterstitialAd, ShowRewardAd, IsInterstitialAdReady, IsRewardAdReady, ShowBanner,
// HideBanner) forward to unchanged; the hub links this library, so the policy calls the wrapper.
// Main thread only.
#include <functional>
#include <memory>
#include <string>

#include "framework/core/Singleton.h"
#include "game/data/LevelConfigData.h"
#include "services/ads/ADConfig.h"

namespace Marigold {

// The kinds of wait of the ad wait view (LoadingPopup.LoadingType), with their numbers.
enum class AdWaitType { ShowInterAd = 1, ShowRewardAd = 2 };

// The ad wait view as the policy opens and closes it.
class IAdWaitView {
 public:
  virtual ~IAdWaitView() = default;
  // Opens the view at once (UIKit::OpenSync<LoadingPopup> with the kind and the callback). The
  // view calls onAdReady(true) when the ad was loaded already, onAdReady(false) when one arrived
  // during the wait, and nothing when it gives up or is cancelled.
  virtual void Open(AdWaitType type, std::function<void(bool)> onAdReady) = 0;
  // UIKit::Close<LoadingPopup>.
  virtual void Close() = 0;
};

class AdManager : public Loom::Singleton<AdManager> {
 public:
  using Action = std::function<void()>;
  using FailAction = std::function<void(const std::string&)>;

  static constexpr const char* AdsRewardTrig = "AdsRewardTrig";
  static constexpr const char* AwardsAdsLoadEvent = "AwardsAdsLoadEvent";

  // The game's ad wait view; null to remove it.
  static void SetWaitView(std::shared_ptr<IAdWaitView> view);
  static IAdWaitView* WaitView();

  // An interstitial when one is loaded and due at the level; otherwise onShowFailed (when set).
  void ShowInterstitialAd(LevelType levelType, int level, const std::string& placement, Action onDismissed,
                          Action onShowFailed = nullptr);
  // A rewarded ad, waiting for one if needed. With onDismiss, onRewarded and onFailed are each
  // followed by onDismiss, which runs at most once per request. onCancel is not used.
  void ShowRewardAd(const std::string& placement, Action onRewarded, FailAction onFailed, Action onDismiss,
                    Action onCancel = nullptr);

  // The cadence test on the "ad_config" record in force.
  bool IsShowInter(LevelType levelType, int level);
  // The cadence test of one rule, without the lookup and the level type.
  bool IsShowMainlineInter(const Bramble::AdConfigItem& configItem, int level);
  // Whether an interstitial is loaded; otherwise the log and onShowFailed (when set).
  bool CanShowInterstitial(const Action& onShowFailed);
  // The show behind the wait view.
  void ShowInterstitialAdInternal(LevelType levelType, const std::string& placement, Action onDismissed);
  // Reports "Yes" and shows; onDismiss is not used.
  void ShowReadyRewardAd(const std::string& placement, Action onRewarded, FailAction onFailed, Action onDismiss);
  // Reports "None", waits in the wait view, then shows.
  void ShowUnreadyRewardAd(const std::string& placement, Action onRewarded, FailAction onFailed, Action onCancel);
  // "AdsRewardTrig" {"Fill": "Yes" or "None", "Scene": placement} on the default channels.
  void TrackRewardAdAnalytics(const std::string& placement, bool isFilled);

  bool IsInterstitialReady();
  bool IsRewardAdReady();
  // The placement is not used.
  void ShowBanner(const std::string& placement);
  void HideBanner();
  void ShowOrrinDebugPanel();

  // Base initialisation, then the ad-loaded and ad-init subscriptions (the game's start-up does
  // not call it).
  void Initialize() override;

  // Whether the dismiss callback of the most recent rewarded request has run.
  bool IsRewardDismissed() const { return _isRewardDismissed; }
  // Back to a new process: no subscriptions, no wait view.
  void ResetForTests();

 private:
  friend class Loom::Singleton<AdManager>;
  AdManager() = default;

  void RegisterCallbacks();
  void OnRewardedADLoaded();
  void OnAdsInitComplete();
  std::shared_ptr<Bramble::ADConfig> ReadConfig();

  bool _isRewardDismissed = false;
  int _rewardedLoadedToken = 0;
  int _adsInitCompleteToken = 0;
};

}  // namespace Marigold
