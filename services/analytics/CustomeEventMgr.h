#pragma once
// Remote-configured custom events. The remote records "custom_event" and
// "custom_revenue" define analytics events without a new build: each rule names an event, its
// channels, how often it may go out and conditions over eight player counters (active minutes,
// days since the first start, distinct won and started levels, rewarded and interstitial ads
// shown, items used, ad revenue). The manager keeps the counters (mostly in local storage),
// listens to the trigger events of the bus, and after every counter change sends each rule whose
// conditions now hold; the revenue rules turn accumulated ad revenue into revenue events.
//
// It is the hub's custom event service (CustomEventService.h): Register() puts the instance
// there, and ThirdSDK::Initialize then calls Initialize during start-up. Main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/EventKit.h"
#include "framework/core/Singleton.h"
#include "platform/core/Cancellation.h"
#include "services/analytics/Analytics.h"
#include "services/analytics/AnalyticsConfigs.h"
#include "services/analytics/CustomEventService.h"

namespace Third {

class CustomeEventMgr : public Loom::Singleton<CustomeEventMgr>, public ICustomEventService {
 public:
  // Storage keys.
  static constexpr const char* ActiveTimeMinKey = "ActiveTimeMin";
  static constexpr const char* UserRetainDay24HKey = "UserRetainDay24H";
  static constexpr const char* FinishLevelListKey = "FinishLevelList";
  static constexpr const char* OpenLevelListKey = "OpenLevelList";
  static constexpr const char* RewardAdPlayCountKey = "RewardAdPlayCount";
  static constexpr const char* InterstitialAdPlayCountKey = "InterstitialAdPlayCount";
  static constexpr const char* UseItemCountKey = "UseItemCount";
  static constexpr const char* RevenueMapPrefix = "RevenueMap_";
  static constexpr const char* BannerRevenueKey = "banner_revenue";
  static constexpr const char* InterRevenueKey = "inter_revenue";
  static constexpr const char* RewardRevenueKey = "reward_revenue";
  static constexpr const char* TrackEventListKey = "TrackEventList";
  static constexpr const char* MeetPrefix = "MEET_";
  static constexpr int ActivityIntervalMs = 10000;

  // Makes the instance the hub's custom event service (before ThirdSDK::Initialize).
  static void Register();

  // The bus subscriptions, the 10-second activity timer, the stored totals and lists, the revenue
  // totals of the revenue rules in force, and the pause hook.
  void Initialize() override;

  // Sends every "custom_event" rule that the trigger `action` (an event id) makes due, then
  // TrackRevenue(action).
  void TrackEvent(const std::string& action);
  // Sends every "custom_revenue" rule that is due, with the revenue accumulated since its last report.
  void TrackRevenue(const std::string& action);

  // The revenue totals of these rules, from storage ("RevenueMap_" + key); other keys are dropped.
  void InitRevenueMap(const std::vector<Marigold::CustomEventConfigData>& rules) override;
  float GetRevenue(const std::string& key) const;
  // Adds the value to every rule's total and stores each.
  void AddRevenue(float value);
  // Only for a key of the map: sets and stores it.
  void SetRevenue(const std::string& key, float value);

  // The event id of a condition's action (1 to 8); "" for any other number.
  static std::string GetActionEvent(int action);
  // The channels of a rule's platform (0: all four; 1 to 4: one; any other: none).
  static ChannelList GetChannelList(int platform);
  // Whether the condition holds for the rule (the counter of its action compared with its value);
  // a condition of an action outside 1 to 8 always holds.
  bool IsMeet(const std::string& key, const Marigold::CustomEventCondition& condition);

  // Handlers of the trigger events (each subscribed inside a catch-and-log) and of the pause hook.
  void OnUserActiveMin(int minutes);
  void OnUserRetainDay24H();
  void OnFinishLevel(const std::string& itemID, int level, bool isReplay);
  void OnOpenLevel(const std::string& itemID, int level, bool isReplay);
  void OnRewardAd(const std::string& placement);
  void OnInterstitialAd(const std::string& placement);
  void OnUseItem(const std::string& itemID);
  void OnRevenue(const std::string& adUnitId, float revenue, const std::string& network, const std::string& adFormat);
  void OnApplicationPause(bool paused);
  // One tick of the activity timer.
  void OnActivityTick();

  // State, for tests and the debug menu.
  int CumulativeTimeSecond() const { return _cumulativeTimeSecond; }
  bool IsForeground() const { return _isForeground; }
  const std::vector<std::string>& OpenLevelList() const { return _openLevelList; }
  const std::vector<std::string>& FinishLevelList() const { return _finishLevelList; }
  const std::vector<std::string>& TrackEventList() const { return _trackEventList; }
  int SessionCount(const std::string& key) const;
  float BannerRevenue() const { return _bannerRevenue; }
  float InterstitialRevenue() const { return _interstitialRevenue; }
  float RewardRevenue() const { return _rewardRevenue; }
  const std::string& LastAdFormat() const { return lastAdFormat; }
  const std::string& LastSource() const { return lastSource; }

  // Back to a new process: no subscriptions, no timer, nothing loaded.
  void ResetForTests();

  std::string lastAdFormat;
  std::string lastSource;

 private:
  friend class Loom::Singleton<CustomeEventMgr>;
  CustomeEventMgr();

  void Subscribe();
  void Unsubscribe();
  void StoreList(const char* key, const std::vector<std::string>& list);

  int _cumulativeTimeSecond = 0;
  bool _isForeground = true;
  int _cumulativeMinute = 0;
  float _bannerRevenue = 0;
  float _interstitialRevenue = 0;
  float _rewardRevenue = 0;
  std::vector<std::string> _openLevelList;
  std::vector<std::string> _finishLevelList;
  std::vector<std::string> _trackEventList;
  std::map<std::string, int> _trackEventDictSession;
  std::map<std::string, float> _revenueMap;

  std::shared_ptr<Engine::CancellationSource> _timer;
  int _pauseToken = 0;
  Loom::EventDelegate<int> _onUserActiveMin;
  Loom::EventDelegate<> _onUserRetainDay24H;
  Loom::EventDelegate<std::string, int, bool> _onFinishLevel;
  Loom::EventDelegate<std::string, int, bool> _onOpenLevel;
  Loom::EventDelegate<std::string> _onRewardAd;
  Loom::EventDelegate<std::string> _onInterstitialAd;
  Loom::EventDelegate<std::string> _onUseItem;
  Loom::EventDelegate<std::string, float, std::string, std::string> _onRevenue;
};

}  // namespace Third
