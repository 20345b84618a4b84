/*
 * Carries conversion results from the attribution SDK to the rest of the program. Awake loads the
 * settings and publishes the component, and Initialize starts the SDK from those fields, so Awake
 * must run first. Each successful result arrives as text, becomes one Params record and goes to
 * the analytics library, the static list and the event bus. The failure callbacks only log.
 */
#include "services/analytics/GannetObjectScript.h"

#include <exception>

#include "framework/core/App.h"
#include "framework/core/LogKit.h"
#include "platform/core/Settings.h"
#include "platform/core/Template.h"
#include "services/analytics/AnalysisCustom.h"
#include "services/analytics/LumoMgr.h"

namespace Third {

using Engine::Sdk::Gannet;

std::vector<Params>& GannetObjectScript::conversionDataList() {
  static std::vector<Params> list;
  return list;
}

Engine::Ref<GannetObjectScript>& GannetObjectScript::Live() {
  static Engine::Ref<GannetObjectScript> live;
  return live;
}

GannetObjectScript* GannetObjectScript::Instance() { return Live().Get(); }

void GannetObjectScript::RegisterComponentType() {
  Engine::ComponentRegistry::Register<GannetObjectScript>("GannetObjectScript");
}

void GannetObjectScript::Awake() {
  androidKey = Engine::Settings::GetString("sdk.gannet.dev_key");
  appID = Engine::Settings::GetString("sdk.gannet.app_id");
  isDebug = Engine::Settings::GetBool("sdk.gannet.is_debug", false);
  getConversionData = Engine::Settings::GetBool("sdk.gannet.get_conversion_data", true);
  Live() = Engine::Ref<GannetObjectScript>(this);
}

void GannetObjectScript::Initialize() {
  conversionDataList().clear();
  Gannet::SetIsDebug(isDebug);
  // Stays empty when conversion data is switched off, so the SDK gets no listener. A weak pointer
  // adds no owner to the component.
  std::weak_ptr<IConversionListener> listener;
  if (getConversionData) listener = std::dynamic_pointer_cast<IConversionListener>(SharedFromThis());
  Gannet::InitSdk(androidKey, appID, listener);
  Gannet::StartSdk();
  try {
    // Runs after StartSdk because LumoMgr reads the device id from Gannet. A std::exception here
    // is logged and leaves the attribution SDK started.
    Marigold::LumoMgr::Instance().Initialize();
  } catch (const std::exception& e) {
    Loom::LogKit::E(std::string("LumoMgr Initialize Error e = ") + e.what());
  }
}

void GannetObjectScript::onConversionDataSuccess(const std::string& conversionData) {
  Gannet::Log("didReceiveConversionData", conversionData);
  auto parsed = Gannet::CallbackStringToDictionary(conversionData);
  auto entry = [&](const char* name) {
    auto it = parsed.find(name);
    // A missing key gives an empty string, while a key present with JSON null gives a null Value.
    return it == parsed.end() ? Value("") : Value::FromJson(*it);
  };
  Params record{{"conversion", entry(Gannet::InstallStatusKey)},
                {"mediaSource", entry(Gannet::MediaSourceKey)},
                {"campaign", entry(Gannet::CampaignKey)},
                {"adGroup", entry(Gannet::AdSetKey)},
                {"adName", entry(Gannet::AdKey)},
                {"other", conversionData}};
  AnalysisCustomSDK::AnalysisCustom::PushAttribution(record);
  // Stored before the event goes out, so a handler that reads conversionDataList already finds
  // this record.
  conversionDataList().push_back(record);
  if (auto* bus = Loom::App::Event()) bus->DispatchEvent<Params>(GannetBackInfo, record);
}

void GannetObjectScript::onConversionDataFail(const std::string& error) {
  Gannet::Log("didReceiveConversionDataWithError", error);
}

void GannetObjectScript::onAppOpenAttribution(const std::string& attributionData) {
  Gannet::Log("onAppOpenAttribution", attributionData);
  (void)Gannet::CallbackStringToDictionary(attributionData);
}

void GannetObjectScript::onAppOpenAttributionFailure(const std::string& error) {
  Gannet::Log("onAppOpenAttributionFailure", error);
}

}  // namespace Third
