#pragma once
// The game's wrapper of the ad mediation SDK: one banner, one interstitial and one rewarded unit.
// It starts the SDK, loads each unit again after a load failure (2, 4, 8, 8 … seconds) and 2
// seconds after every display, display failure or close, shows ads for a placement with the
// caller's callbacks, reports ad analytics, and turns every paid impression into revenue reports
// (social SDK, the bus, the analytics channels with banners in batches of 20, attribution).
//
// Every show answers its caller: an interstitial calls its dismiss callback when it closes, when
// it fails to display and when none can be shown; a rewarded ad calls the reward callback when
// earned, then the dismiss callback when it closes, and the fail callback when it cannot be shown,
// fails to display, or closes before its reward without a dismiss callback. Each callback runs at
// most once per show.
#include <functional>
#include <memory>
#include <string>

#include "framework/core/Singleton.h"
#include "platform/core/Math.h"
#include "platform/sdk/Orrin.h"
#include "services/ads/AdChanelCorvane.h"

namespace Third {

class ADSDK : public Loom::Singleton<ADSDK> {
 public:
  using Action = std::function<void()>;
  using FailAction = std::function<void(const std::string&)>;
  using AdInfo = Engine::Sdk::AdInfo;
  using AdError = Engine::Sdk::AdError;

  static constexpr const char* Tag = "[Ads]";
  static constexpr const char* BannerImpressionCountKey = "BannerImpressionCount";
  static constexpr const char* BannerRevenueKey = "BannerRevenue";
  static constexpr int BannerBatchSize = 20;

  // The unit ids of the settings ("sdk.orrin.*").
  static std::string GetBannerID();
  static std::string GetInterstitialID();
  static std::string GetRewardedVideoID();

  // True from the moment Initialize starts the SDK.
  bool IsInitialized() const;
  bool IsNetworkEnabled() const;

  virtual void Initialize(Action callback, bool isDebugMode);
  virtual void InitService();
  virtual void OnOrrinSdkReady();
  virtual bool CanLoadAds();
  virtual void RequestBannerAD(bool loadCorvane);
  virtual void ShowBanner(const std::string& category);
  virtual void HideBanner();
  virtual void RequestInterstitialAD();
  bool IsInterstitialADReady();
  virtual void ShowInterstitialAD(const std::string& category, Action dismissAction);
  virtual void OnInterstitialLoadedEvent(const std::string& adUnitId, const AdInfo& info);
  virtual void OnInterstitialFailedEvent(const std::string& adUnitId, const AdError& error);
  virtual void InterstitialFailedToDisplayEvent(const std::string& adUnitId, const AdError& error, const AdInfo& info);
  virtual void OnInterstitialDisplayEvent(const std::string& adUnitId, const AdInfo& info);
  virtual void OnInterstitialClickEvent(const std::string& adUnitId, const AdInfo& info);
  virtual void OnInterstitialDismissedEvent(const std::string& adUnitId, const AdInfo& info);
  virtual void RequestRewardedAD();
  virtual bool IsRewardedADReady();
  virtual void ShowRewardedAD(const std::string& category, Action rewardAction, FailAction failAction,
                              Action dismissAction);
  virtual void OnRewardedAdLoadedEvent(const std::string& adUnitId, const AdInfo& info);
  virtual void OnRewardedAdFailedEvent(const std::string& adUnitId, const AdError& error);
  virtual void OnRewardedAdFailedToDisplayEvent(const std::string& adUnitId, const AdError& error, const AdInfo& info);
  virtual void OnRewardedAdDisplayedEvent(const std::string& adUnitId, const AdInfo& info);
  virtual void OnRewardedAdClickedEvent(const std::string& adUnitId, const AdInfo& info);
  virtual void OnRewardedAdDismissedEvent(const std::string& adUnitId, const AdInfo& info);
  virtual void OnRewardedAdReceivedRewardEvent(const std::string& adUnitId, const Engine::Sdk::AdReward& reward,
                                               const AdInfo& info);

  // Every paid impression (the debug menu passes made-up ones); a null record only logs.
  void OnAdRevenuePaidEvent(const std::string& adUnitId, const AdInfo* info);
  void SetMuted(bool muted);
  // Milliseconds since `startTime` (seconds since start-up); resets it to 0.
  int GetAdsLoadDuration(double& startTime);
  void OnLoadBads();
  void OnLoadIads();
  void OnLoadRads();
  void OnBannerImpEvent(const std::string&) {}
  void SetBannerOffset(float bannerHeight);

  int BannerImpressionCount() const { return _bannerImpressionCount; }
  double BannerRevenue() const { return _bannerRevenue; }
  // Back to a never-started wrapper, as in a new process.
  void ResetForTests();

 protected:
  ADSDK() = default;

 private:
  friend class Loom::Singleton<ADSDK>;

  void OnOrrinSdkInitializedCallBack(const Engine::Sdk::SdkConfiguration& configuration);
  void OnBannerLoadedEvent(const std::string& adUnitId, const AdInfo& info);
  void LoadOrrinBannerAd();
  void LoadOrrinInterstitial(bool loadCorvane);
  void LoadOrrinRewardAd(bool loadCorvane);
  void OnAdImpression(const AdInfo& info, double value);
  void ReloadLater(double seconds, void (ADSDK::*request)());
  void LoadBannerBatch();
  void StoreBannerBatch();
  // Ends the rewarded request: the callbacks are dropped so that none runs twice.
  void EndRewardedRequest();

  bool _isServiceStarted = false;
  bool _isDebugMode = false;
  Action _onSdkInitReady;
  std::shared_ptr<AdChanelCorvane> _corvaneChannel;
  int _bannerImpressionCount = 0;
  double _bannerRevenue = 0;
  std::string _backColorStr = "#50A436";
  Engine::Color _backColor{0, 0, 0, 0.02f};
  std::string _badsCategory;
  double _badsloadStartTime = 0;
  std::string _iadsCategory = "main";
  int _interstitialRetryAttempt = 0;
  double _iadsLoadStartTime = 0;
  Action _interstitialDismissAction;
  std::string _rewardCategory = "main";
  int _rewardRetryAttempt = 0;
  double _radsLoadStartTime = 0;
  Action _rewardAction;
  FailAction _failAction;
  Action _dismissAction;
  bool _rewardEarned = false;
};

}  // namespace Third
