/*
 * Applies the fetched content settings: which generation of the level catalogue to load and which
 * hosts serve the content. Both records start from the game setting's values, and CheckValues
 * replaces unusable ones. Their reactions to the first fetch read a fresh record through the
 * manager instead of using their own fields. The gateway record then starts a catalogue reload, at
 * once or after the first configuration load, while the CDN record writes the hosts into the game
 * setting.
 */
#include "services/remote/ContentConfigs.h"

#include <functional>

#include "framework/core/App.h"
#include "framework/core/Format.h"
#include "framework/core/LogKit.h"
#include "framework/res/GameSetting.h"
#include "game/data/ConfigManager.h"
#include "game/data/Define.h"
#include "game/data/PlayerDataManager.h"
#include "platform/core/Numbers.h"
#include "services/remote/RemoteConfigManager.h"
#include "services/remote/RemoteValues.h"

namespace Marigold {

using Loom::LogKit;
using Third::RemoteConfigManager;

namespace {

// Empty when the game setting or its entry is missing; ReloadConfigPackage takes an empty name as
// nothing to load.
std::string BuiltInGeneration() {
  auto* setting = Loom::GameSettingData::Setting();
  return setting ? setting->GetBuiltInInfo("MainlineGeneration").value_or("") : "";
}

std::string CurrentCdn() {
  auto* setting = Loom::GameSettingData::Setting();
  return setting ? setting->GetCdnUrl() : "";
}

std::string CurrentCdnFallback() {
  auto* setting = Loom::GameSettingData::Setting();
  return setting ? setting->GetCdnUrlFallback() : "";
}

}  // namespace

GatewayConfig::GatewayConfig() : mainline_db_generation(BuiltInGeneration()) {}

std::string GatewayConfig::GetKey() const {
  auto* storage = Loom::App::LocalStorage();
  switch (storage ? storage->GetData(GatewayModeKey, 1) : 1) {
    case 1: return Define::RemoteConfig::RELEASEGATEWAYCONFIG;
    case 2: return Define::RemoteConfig::QAGATEWAYCONFIG;
    case 3: return Define::RemoteConfig::DEBUGGATEWAYCONFIG;
    default: return "";
  }
}

void GatewayConfig::ResetData() { mainline_db_generation = BuiltInGeneration(); }

void GatewayConfig::CheckValues() {
  if (!mainline_db_generation.empty() && !Third::IsSafeGeneration(mainline_db_generation)) {
    LogKit::E("[Remote] GatewayConfig: mainline_db_generation is not a safe name; the built-in generation is used");
    ResetData();
  }
  if (language_db_generation && !language_db_generation->empty() && !Third::IsSafeGeneration(*language_db_generation)) {
    LogKit::E("[Remote] GatewayConfig: language_db_generation is not a safe name; it is dropped");
    language_db_generation.reset();
  }
}

void GatewayConfig::FetchComplete(bool) {
  if (auto fetched = RemoteConfigManager::GetConfig<GatewayConfig>(GetKey())) {
    LogKit::I("GatewayConfig FetchComplete mainline_db_generation: " + fetched->mainline_db_generation +
              " language_db_generation: " + fetched->language_db_generation.value_or(""));
  }
  ReloadConfigPackage();
}

void GatewayConfig::ReloadConfigPackage() {
  auto record = RemoteConfigManager::GetConfig<GatewayConfig>(GetKey());
  if (!record) return;
  std::string generation = record->mainline_db_generation;
  LogKit::I("GatewayConfig MainlineGeneration: " + generation);
  if (generation.empty()) return;
  // Until the first configuration load has finished, a reload is only queued on the event bus;
  // without a bus it does not take place.
  if (ConfigManager::Instance().IsFirstConfigLoaded) {
    ReloadMainline(generation).Forget();
    return;
  }
  LogKit::E(Loom::Format("未初始化完成，等待初始化完成再Reload配置表: {0}",
                         {Engine::FormatInt(static_cast<long long>(std::hash<const void*>{}(this)))}));
  // The handler holds only the generation: the record object need not outlive its reaction.
  if (auto* bus = Loom::App::Event())
    bus->AddEvent(Define::Event::GATEWAYLOADCONFIG,
                  Loom::EventDelegate<>([generation] { ReloadMainline(generation).Forget(); }));
}

// The name is taken by value because the callers forget the task and return while the coroutine
// may still be suspended; a reference could dangle by then.
Engine::Task<void> GatewayConfig::ReloadMainline(std::string generation) {
  if (generation == PlayerDataManager::Instance().MainlineGeneration()) co_return;
  if (_isReloadingMainline) {
    LogKit::E("[Config] 正在Reload配置表中，跳过本次Reload");
    co_return;
  }
  // Goes up before the load can suspend, so a second request in the meantime is turned away. The
  // destructor below drops it again, which covers a failed load and an exception as well as the
  // normal end.
  _isReloadingMainline = true;
  LogKit::E("[Config] Reload配置表 " + generation);
  struct ClearFlag {
    ~ClearFlag() { _isReloadingMainline = false; }
  } clearFlag;
  Engine::Task<bool> load = ConfigManager::Instance().LoadMainlineConfig(generation, 0);
  bool loaded = co_await std::move(load);
  // Recorded only after a successful load. If the current generation is "a" and loading "b" fails,
  // it stays "a", so a later request for "b" passes the equality check and tries again.
  if (loaded) PlayerDataManager::Instance().SetMainlineGeneration(generation);
}

CDNConfig::CDNConfig() : cdn(CurrentCdn()), cdnFallback(CurrentCdnFallback()) {}

void CDNConfig::CheckValues() {
  // The current host is exempt from the https check, so a record that merely repeats the
  // configured value is not reported as an error.
  if (cdn != CurrentCdn() && !Third::IsHttpsUrl(cdn)) {
    LogKit::E("[Remote] CDNConfig: cdn is not an absolute https address; the current host is kept");
    cdn = CurrentCdn();
  }
  if (cdnFallback != CurrentCdnFallback() && !Third::IsHttpsUrl(cdnFallback)) {
    LogKit::E("[Remote] CDNConfig: cdnFallback is not an absolute https address; the current host is kept");
    cdnFallback = CurrentCdnFallback();
  }
}

void CDNConfig::FetchComplete(bool success) {
  if (!success) return;
  auto fetched = RemoteConfigManager::GetConfig<CDNConfig>(GetKey());
  auto* setting = Loom::GameSettingData::Setting();
  if (!fetched || !setting) return;
  // The read has already run CheckValues: a rejected host has become the current one, and writing
  // that back changes nothing.
  setting->SetCdnUrl(fetched->cdn);
  setting->SetCdnUrlFallback(fetched->cdnFallback);
  LogKit::I("CDNConfig FetchSuccess: " + fetched->cdn + " " + fetched->cdnFallback);
}

}  // namespace Marigold
