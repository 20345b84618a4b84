/*
 * Starts the outside services one after another, then passes ad, analytics and
 * remote-configuration calls on to their own classes. Initialize clears three completion flags,
 * runs each start as a separate step and sets the hub's flag; the provider and ad callbacks set
 * the other two whenever they arrive. Each of the three ends in SDKLoaded, which sends the install
 * event only when all flags are set and local storage has no record of it. The ad callback also
 * requests the first ads, and a listener shows the banner once it is loaded.
 */
#include "services/hub/ThirdSDK.h"

#include "framework/core/App.h"
#include "framework/core/LogKit.h"
#include "framework/core/UtilityTime.h"
#include "game/data/PlayerDataManager.h"
#include "game/data/UserPropertySink.h"
#include "platform/sdk/Orrin.h"
#include "platform/sdk/StandIn.h"
#include "services/ads/ADSDK.h"
#include "services/analytics/ABTestConfig.h"
#include "services/analytics/CustomEventService.h"
#include "services/analytics/GannetObjectScript.h"
#include "services/analytics/PellardHelper.h"
#include "services/analytics/QuillMgr.h"
#include "services/common/StartUpStep.h"

namespace Third {
namespace {

using Loom::LogKit;

void Step(const char* name, const std::function<void()>& step) { RunStartUpStep("ThirdSDK ", name, step); }

// Lets the player data publish user properties without knowing the analytics service. It has no
// state, so one shared object is enough.
class AnalyticsUserProperties : public Marigold::IUserPropertySink {
 public:
  void SetUserProperty(const std::string& key, const std::string& value) override {
    Analytics::SetUserProperty(key, value);
  }
};

}  // namespace

void ThirdSDK::Initialize(Action callback) {
  // Cleared before the steps run, because a service may report completion from inside its own
  // start call; clearing later would wipe that report and the gate would stay shut.
  _pellardLoaded = false;
  _adsdkLoaded = false;
  // The player data's user properties go to the analytics service from now on.
  static AnalyticsUserProperties userProperties;
  // The sink is handed over as a bare address, so the object is a function-local static: it
  // outlives this call, and a second Initialize would install the same one.
  Marigold::IUserPropertySink::Install(&userProperties);
  Step("PellardHelper::InitPellard", [] { PellardHelper::InitPellard(&PellardInitCallback); });
  Step("GannetObjectScript::Initialize", [] {
    auto* attribution = GannetObjectScript::Instance();
    if (!attribution) {
      LogKit::E("ThirdSDK: no GannetObjectScript in the scene; attribution and in-house analytics do not start");
      return;
    }
    attribution->Initialize();
  });
  // Registered ahead of the ad start so that a banner loaded early still finds its listener.
  Step("banner", [] { Callbacks::Ads::OnBannerADLoaded.AddListener(&OnBannerADLoaded); });
  Step("ADSDK::Initialize", [] { ADSDK::Instance().Initialize(&OnAdInitialized, false); });
  Step("QuillMgr::Start", [] { QuillMgr::Instance().Start(); });
  Step("CustomeEventMgr::Initialize", [] {
    if (auto* customEvents = CustomEventService::Get())
      customEvents->Initialize();
    else
      LogKit::W("ThirdSDK: no custom event manager is registered");
  });
  // Set even when a step above failed: it means that the list has been gone through, not that each
  // service runs. If provider and ads both finished during the steps, the call below opens the
  // gate; otherwise the last of their callbacks does.
  _thirdSdkLoaded = true;
  SDKLoaded();
  // An empty callback is skipped, as calling an empty std::function throws. When it runs, the
  // provider and the ads may still be starting.
  if (callback) Step("callback", callback);
}

void ThirdSDK::SDKLoaded() {
  // Calls made before the last completion end here. With the provider and the hub done but the ads
  // pending, the flags are true, false, true, and nothing is sent until OnAdInitialized comes.
  if (!_pellardLoaded || !_adsdkLoaded || !_thirdSdkLoaded) return;
  auto* storage = Loom::App::LocalStorage();
  // Without storage the sending could not be remembered, so the event is held back instead of
  // going out again on a later launch.
  if (!storage) {
    LogKit::E("ThirdSDK: no local storage; \"first_open\" waits for a later run");
    return;
  }
  if (storage->HasKey(FirstOpenKey)) return;
  Analytics::Track(FirstOpenKey);
  storage->SetData(FirstOpenKey, static_cast<int>(Loom::Utility::Time::GetTimestamp()));
  // On disk at once: the event must not go out again after a crash.
  storage->Save();
}

void ThirdSDK::PellardInitCallback() {
  _pellardLoaded = true;
  // The gate runs before the ready listeners, so when this is the last completion the install
  // event is tracked ahead of whatever those listeners track.
  SDKLoaded();
  Callbacks::SDK::InvokeOnPellardReady(true);
}

void ThirdSDK::OnAdInitialized() {
  _adsdkLoaded = true;
  SDKLoaded();
  LoadBannerAd();
  // At level 1 only the banner and the rewarded ad are requested, from level 2 on all three. The
  // level is read once, when the ads become ready; reaching 2 later triggers no request here.
  if (Marigold::PlayerDataManager::Instance().CurrMainlineLevel() >= 2) LoadInterstitialAd();
  LoadRewardAd();
}

void ThirdSDK::OnBannerADLoaded() { ShowBanner(); }

void ThirdSDK::ShowBanner() { ADSDK::Instance().ShowBanner(""); }
void ThirdSDK::HideBanner() { ADSDK::Instance().HideBanner(); }
void ThirdSDK::LoadBannerAd() { ADSDK::Instance().RequestBannerAD(true); }
void ThirdSDK::LoadInterstitialAd() { ADSDK::Instance().RequestInterstitialAD(); }
void ThirdSDK::LoadRewardAd() { ADSDK::Instance().RequestRewardedAD(); }

void ThirdSDK::ShowRewardAd(const std::string& placement, Action onRewarded,
                            std::function<void(const std::string&)> onFailed, Action dismissAction) {
  ADSDK::Instance().ShowRewardedAD(placement, std::move(onRewarded), std::move(onFailed), std::move(dismissAction));
}

void ThirdSDK::ShowInterstitialAd(const std::string& placement, Action onDismissed) {
  ADSDK::Instance().ShowInterstitialAD(placement, std::move(onDismissed));
}

bool ThirdSDK::IsRewardAdReady() { return ADSDK::Instance().IsRewardedADReady(); }
bool ThirdSDK::IsInterstitialAdReady() { return ADSDK::Instance().IsInterstitialADReady(); }
void ThirdSDK::ShowOrrinDebugPanel() { Engine::Sdk::Orrin::ShowMediationDebugger(); }

void ThirdSDK::RegisterRemoteConfig(const std::string& key, const std::string& defaultValue) {
  RemoteConfigManager::RegisterConfig(key, defaultValue);
}

std::optional<std::string> ThirdSDK::GetRemoteConfigRaw(const std::string& key) {
  return RemoteConfigManager::GetConfigRawValue(key);
}

void ThirdSDK::FetchAllRemote(bool immediately) { RemoteConfigManager::FetchAll(immediately); }

std::string ThirdSDK::GetRemoteString(const std::string& key, const std::string& defaultValue) {
  return RemoteConfigManager::GetString(key, defaultValue);
}
int ThirdSDK::GetRemoteInt(const std::string& key, int defaultValue) {
  return RemoteConfigManager::GetInt(key, defaultValue);
}
std::int64_t ThirdSDK::GetRemoteLong(const std::string& key, std::int64_t defaultValue) {
  return RemoteConfigManager::GetLong(key, defaultValue);
}
double ThirdSDK::GetRemoteDouble(const std::string& key, double defaultValue) {
  return RemoteConfigManager::GetDouble(key, defaultValue);
}
float ThirdSDK::GetRemoteFloat(const std::string& key, float defaultValue) {
  return RemoteConfigManager::GetFloat(key, defaultValue);
}
bool ThirdSDK::GetRemoteBool(const std::string& key, bool defaultValue) {
  return RemoteConfigManager::GetBool(key, defaultValue);
}

int ThirdSDK::RegisterOnValueChanged(const std::string& key, RemoteConfigManager::Listener listener) {
  return RemoteConfigManager::RegisterOnValueChanged(key, std::move(listener));
}
void ThirdSDK::UnRegisterOnValueChanged(const std::string& key, int token) {
  RemoteConfigManager::UnRegisterOnValueChanged(key, token);
}
std::optional<std::map<std::string, Engine::Sdk::ConfigValue>> ThirdSDK::GetRemoteAllValues() {
  return RemoteConfigManager::GetAllValues();
}
std::optional<std::string> ThirdSDK::GetRemoteStaticValue(const std::string& key) {
  return RemoteConfigManager::GetStaticValue(key);
}

void ThirdSDK::LogEvent(const std::string& eventName, const Params& data, int) { Analytics::Track(eventName, data); }

void ThirdSDK::LogLevelStartEvent(const std::string& itemCategory, const std::string& itemID,
                                  const std::string& levelName, int level, bool isReplay, bool isContinue) {
  Analytics::LevelStart(itemCategory, itemID, levelName, level, isReplay, isContinue);
}

// An empty optional is passed on as such, so a missing duration, step or score stays distinct from
// a measured 0.
void ThirdSDK::LogLevelEndEvent(const std::string& itemCategory, const std::string& itemID,
                                const std::string& levelName, int level, ELevelResult result,
                                std::optional<int> duration, std::optional<int> step, std::optional<int> score,
                                bool isReplay) {
  Analytics::LevelEnd(itemCategory, itemID, levelName, level, result, duration, step, score, isReplay);
}

void ThirdSDK::LogSpendVirtualCurrency(const std::string& currencyName, int value, int balance,
                                       const std::string& category, const std::string& itemName,
                                       const std::string& levelName, const std::string& scene, const Params* extra) {
  Analytics::SpendVirtualCurrency(currencyName, value, balance, category, itemName, levelName, scene, extra);
}

void ThirdSDK::LogEarnVirtualCurrency(const std::string& currencyName, int value, int balance,
                                      const std::string& category, const std::string& itemName,
                                      const std::string& levelName, const std::string& scene, const Params* extra) {
  Analytics::EarnVirtualCurrency(currencyName, value, balance, category, itemName, levelName, scene, extra);
}

// Flags and services go back together, since a flag left over from one test would open the gate
// too early in the next. The stored "first_open" key is not removed here, so the event stays
// suppressed until the storage itself is cleared.
void ThirdSDK::ResetForTests() {
  _pellardLoaded = _adsdkLoaded = _thirdSdkLoaded = false;
  Engine::Sdk::ResetForTests();
  Callbacks::ResetForTests();
  RemoteConfigManager::ResetForTests();
  ADSDK::Instance().ResetForTests();
  QuillMgr::Instance().ResetForTests();
  PellardHelper::ResetForTests();
  Analytics::ResetForTests();
  AnalyticsMgr::ResetForTests();
  ABTestConfig::reportDatas().clear();
  GannetObjectScript::conversionDataList().clear();
  CustomEventService::Set(nullptr);
}

}  // namespace Third
