#pragma once
// Stand-in of the Orrin ad mediation SDK: one state machine per ad unit (idle → loading → ready →
// showing → idle), notifications on the main thread after the delays of the knobs
// ("stand_ins.orrin.*"):
//   init_delay (0.5 s)        until the initialisation notice
//   load_latency (1 s)        until a load answers
//   fill_rate (1)             share of loads that fill, drawn from a generator seeded by "seed"
//   show_delay (0.1 s)        until a shown ad reports its display and its revenue
//   reward_seconds (5)        how long a rewarded ad must stay open to earn its reward
//   auto_close_seconds (0)    a shown ad closes itself after this long (0: it waits for CloseAd)
//   banner_refresh (30 s)     auto-refresh period of a banner
//   revenue_banner, revenue_interstitial, revenue_rewarded (US dollars per impression)
//   network_name ("StandInNetwork")
// A test can script the outcomes of the next loads and shows of a unit instead.
// A load asked while the unit is loading, ready or showing is recorded and otherwise ignored.
// Loads fail at once with a network error while Network::IsReachable() is false.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Math.h"
#include "platform/sdk/StandIn.h"

namespace Engine::Sdk {

enum class AdFormat { Banner, Interstitial, Rewarded };

// The impression record.
struct AdInfo {
  std::string adUnitId;
  std::string adFormat;  // "BANNER", "INTER" or "REWARDED"
  std::string networkName;
  std::string networkPlacement;
  std::string placement;
  double revenue = 0;  // US dollars
  std::string revenuePrecision = "exact";
};

struct AdError {
  int code = 0;
  std::string message;
  std::string mediatedNetworkInfo;  // the load-failure details of the mediated networks
};

struct AdReward {
  std::string label;
  int amount = 0;
};

struct SdkConfiguration {
  bool isSuccessfullyInitialized = true;
  std::string countryCode;
};

enum class BannerPosition { TopCenter, BottomCenter };

// How one scripted load ends.
struct LoadOutcome {
  bool fill = true;
  double latency = -1;  // seconds; below 0: the knob
  double revenue = -1;  // of the ad's impression; below 0: the knob
  int errorCode = 204;
  std::string message = "No fill";
};

enum class ShowOutcome { Display, DisplayFail };

// Notifications of the mediation SDK.
struct OrrinEvents {
  Signal<SdkConfiguration> sdkInitialized;
  // Every paid impression, of any format.
  Signal<std::string, AdInfo> revenuePaid;
  Signal<std::string, AdInfo> bannerLoaded;
  Signal<std::string, AdError> bannerLoadFailed;
  Signal<std::string, AdInfo> bannerClicked;
  Signal<std::string, AdInfo> interstitialLoaded;
  Signal<std::string, AdError> interstitialLoadFailed;
  Signal<std::string, AdError, AdInfo> interstitialDisplayFailed;
  Signal<std::string, AdInfo> interstitialDisplayed;
  Signal<std::string, AdInfo> interstitialClicked;
  Signal<std::string, AdInfo> interstitialHidden;
  Signal<std::string, AdInfo> rewardedLoaded;
  Signal<std::string, AdError> rewardedLoadFailed;
  Signal<std::string, AdError, AdInfo> rewardedDisplayFailed;
  Signal<std::string, AdInfo> rewardedDisplayed;
  Signal<std::string, AdInfo> rewardedClicked;
  Signal<std::string, AdInfo> rewardedHidden;
  Signal<std::string, AdReward, AdInfo> rewardedReceivedReward;
};

// Shows the full-screen placeholder of a shown ad. It calls Orrin::ClickAd and Orrin::CloseAd
// when the player acts; Orrin calls Close when the ad ends. Without one set, the placeholder view
// of AdPlaceholderView.h is used while a UI system runs.
class IAdPresenter {
 public:
  virtual ~IAdPresenter() = default;
  virtual void Open(const AdInfo& ad, double rewardSeconds) = 0;
  virtual void Close() = 0;
};

class Orrin {
 public:
  static OrrinEvents& Events();

  static void InitializeSdk();
  static bool IsInitialized();
  static void SetUserId(const std::string& userId);
  static void SetVerboseLogging(bool enabled);
  static void SetMuted(bool muted);
  static void ShowMediationDebugger();
  // Knob "stand_ins.device.is_tablet".
  static bool IsTablet();

  // Banner units: created once, then loaded again by the auto-refresh.
  static void CreateBanner(const std::string& adUnitId, BannerPosition position);
  static void SetBannerExtraParameter(const std::string& adUnitId, const std::string& key, const std::string& value);
  static void SetBannerLocalExtraParameter(const std::string& adUnitId, const std::string& key,
                                           const nlohmann::json& value);
  static void SetBannerBackgroundColor(const std::string& adUnitId, Color color);
  static void ShowBanner(const std::string& adUnitId);
  static void HideBanner(const std::string& adUnitId);
  static bool IsBannerShown(const std::string& adUnitId);
  static void StartBannerAutoRefresh(const std::string& adUnitId);
  static void StopBannerAutoRefresh(const std::string& adUnitId);

  // Full-screen units.
  static void LoadInterstitial(const std::string& adUnitId);
  static bool IsInterstitialReady(const std::string& adUnitId);
  static void ShowInterstitial(const std::string& adUnitId);
  static void SetInterstitialLocalExtraParameter(const std::string& adUnitId, const std::string& key,
                                                 const nlohmann::json& value);
  static void LoadRewardedAd(const std::string& adUnitId);
  static bool IsRewardedAdReady(const std::string& adUnitId);
  static void ShowRewardedAd(const std::string& adUnitId);
  static void SetRewardedAdLocalExtraParameter(const std::string& adUnitId, const std::string& key,
                                               const nlohmann::json& value);

  // The shown ad, and what the player does with it.
  static bool IsShowing();
  static void ClickAd();
  // A rewarded ad open at least reward_seconds earns its reward first; then the ad is hidden.
  static void CloseAd();
  static void SetPresenter(std::shared_ptr<IAdPresenter> presenter);

  // Tests: outcomes of the next loads and shows of a unit, used before the knobs.
  static void ScriptLoads(const std::string& adUnitId, std::vector<LoadOutcome> outcomes);
  static void ScriptShows(const std::string& adUnitId, std::vector<ShowOutcome> outcomes);
};

}  // namespace Engine::Sdk
