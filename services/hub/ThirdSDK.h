#pragma once
// The game's only gateway to its outside services. Initialize starts them in a fixed order at
// launch (the first-party provider, the attribution and in-house analytics, the ad mediation, the
// social SDK, the custom events); a failing or missing one is logged and the others still start.
// The hub sends the install event "first_open" once all three slow starts (provider, ads, the hub
// itself) have completed, once per installation. It also offers thin facades for ads, analytics
// and remote configuration, and the notification hubs of Callbacks.h.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "services/analytics/Analytics.h"
#include "services/common/Callbacks.h"
#include "services/remote/RemoteConfigManager.h"

namespace Third {

class ThirdSDK {
 public:
  using Callbacks = Third::Callbacks;
  using Action = std::function<void()>;

  static constexpr const char* FirstOpenKey = "first_open";

  // Once at launch, after the remote-configuration defaults are registered.
  static void Initialize(Action callback);
  // The "first_open" gate, run after each of the three completions.
  static void SDKLoaded();

  // Ads.
  static void ShowBanner();
  static void HideBanner();
  static void LoadBannerAd();
  static void LoadInterstitialAd();
  static void LoadRewardAd();
  static void ShowRewardAd(const std::string& placement, Action onRewarded,
                           std::function<void(const std::string&)> onFailed, Action dismissAction);
  static void ShowInterstitialAd(const std::string& placement, Action onDismissed);
  static bool IsRewardAdReady();
  static bool IsInterstitialAdReady();
  static void ShowOrrinDebugPanel();

  // Remote configuration.
  static void RegisterRemoteConfig(const std::string& key, const std::string& defaultValue);
  // Builds a record with its defaults (subscribed to the first fetch), registers its JSON under
  // its key and returns it.
  template <class T>
  static std::shared_ptr<T> RegisterRemoteConfig() {
    auto record = T::New();
    RegisterRemoteConfig(record->GetKey(), record->ToJson());
    return record;
  }
  // A new record on every call: the fetched text, else an earlier run's, else the default.
  template <class T>
  static std::shared_ptr<T> GetRemoteConfig(const std::string& key) {
    return RemoteConfigManager::GetConfig<T>(key);
  }
  static std::optional<std::string> GetRemoteConfigRaw(const std::string& key);
  static void FetchAllRemote(bool immediately);
  static std::string GetRemoteString(const std::string& key, const std::string& defaultValue = "");
  static int GetRemoteInt(const std::string& key, int defaultValue = 0);
  static std::int64_t GetRemoteLong(const std::string& key, std::int64_t defaultValue = 0);
  static double GetRemoteDouble(const std::string& key, double defaultValue = 0);
  static float GetRemoteFloat(const std::string& key, float defaultValue = 0);
  static bool GetRemoteBool(const std::string& key, bool defaultValue = false);
  static int RegisterOnValueChanged(const std::string& key, RemoteConfigManager::Listener listener);
  static void UnRegisterOnValueChanged(const std::string& key, int token);
  static std::optional<std::map<std::string, Engine::Sdk::ConfigValue>> GetRemoteAllValues();
  static std::optional<std::string> GetRemoteStaticValue(const std::string& key);

  // Analytics.
  static void LogEvent(const std::string& eventName, const Params& data, int priority = 0);
  static void LogLevelStartEvent(const std::string& itemCategory, const std::string& itemID,
                                 const std::string& levelName, int level, bool isReplay, bool isContinue);
  static void LogLevelEndEvent(const std::string& itemCategory, const std::string& itemID, const std::string& levelName,
                               int level, ELevelResult result, std::optional<int> duration, std::optional<int> step,
                               std::optional<int> score, bool isReplay);
  static void LogSpendVirtualCurrency(const std::string& currencyName, int value, int balance,
                                      const std::string& category, const std::string& itemName,
                                      const std::string& levelName, const std::string& scene,
                                      const Params* extra = nullptr);
  static void LogEarnVirtualCurrency(const std::string& currencyName, int value, int balance,
                                     const std::string& category, const std::string& itemName,
                                     const std::string& levelName, const std::string& scene,
                                     const Params* extra = nullptr);
  static void SetUserBLevel(int) {}
  static void SetUserBPlay(int) {}

  // Every service of this layer and its stand-in back to a new process (the stored data stays).
  static void ResetForTests();

 private:
  static void PellardInitCallback();
  static void OnAdInitialized();
  static void OnBannerADLoaded();

  static inline bool _pellardLoaded = false;
  static inline bool _adsdkLoaded = false;
  static inline bool _thirdSdkLoaded = false;
};

}  // namespace Third
