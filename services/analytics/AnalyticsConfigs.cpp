/*
 * Reacts to the arrival of the analytics' remote records: it replaces an unusable upload address
 * and hands the revenue rules to the custom event service. The FetchComplete methods only log the
 * success flag and then read the record in force from RemoteConfigManager, so the revenue rules
 * are loaded after a failed fetch too, provided a record exists.
 */
#include "services/analytics/AnalyticsConfigs.h"

#include "framework/core/LogKit.h"
#include "framework/core/UtilityJson.h"
#include "platform/core/Settings.h"
#include "services/analytics/CustomEventService.h"
#include "services/remote/RemoteConfigManager.h"
#include "services/remote/RemoteValues.h"

namespace Marigold {

using Loom::LogKit;
using Third::RemoteConfigManager;

EventChannel::EventChannel() : eventUploadUrl(DefaultUploadUrl()) {}

std::string EventChannel::DefaultUploadUrl() { return Engine::Settings::GetString("sdk.lumo.upload_url"); }

// An address that fails the https test is replaced by the build's setting, which is not tested
// again here.
void EventChannel::CheckValues() {
  if (Third::IsHttpsUrl(eventUploadUrl)) return;
  LogKit::E("[Remote] event_channel: eventUploadUrl is not an absolute https address; the build's address is used");
  eventUploadUrl = DefaultUploadUrl();
}

void EventChannel::FetchComplete(bool success) {
  LogKit::I("EventChannel FetchComplete: " + LogKit::ToText(success));
  if (auto fetched = RemoteConfigManager::GetConfig<EventChannel>(GetKey()))
    LogKit::I("EventChannel FetchSuccess openStatus: " + LogKit::ToText(fetched->openStatus));
}

void CustomEventConfig::FetchComplete(bool success) {
  LogKit::I("CustomEventConfig FetchComplete: " + LogKit::ToText(success));
  if (auto fetched = RemoteConfigManager::GetConfig<CustomEventConfig>(GetKey()))
    LogKit::I("CustomEventConfig FetchSuccess: " +
              LogKit::Body(Loom::Utility::Json::Serialize(fetched->customEventConfigDatas)));
}

std::string CustomRevenue::GetLastRevenueKey() const {
  // Scans from the end, so rules with platforms 0, 2, 3 in that order give the second rule's key.
  for (auto it = customEventConfigDatas.rbegin(); it != customEventConfigDatas.rend(); ++it)
    if (it->platform == 0 || it->platform == 2) return it->key;
  return "";
}

void CustomRevenue::FetchComplete(bool success) {
  LogKit::I("CustomRevenue FetchComplete: " + LogKit::ToText(success));
  auto fetched = RemoteConfigManager::GetConfig<CustomRevenue>(GetKey());
  if (!fetched) return;
  LogKit::I("CustomRevenue FetchSuccess: " +
            LogKit::Body(Loom::Utility::Json::Serialize(fetched->customEventConfigDatas)));
  // Revenue is added only to keys in the service's map, so a newly fetched rule gathers nothing
  // until this call.
  if (auto* service = Third::CustomEventService::Get())
    service->InitRevenueMap(fetched->customEventConfigDatas);
  else
    LogKit::W("CustomRevenue: no custom event manager to take the revenue rules");
}

}  // namespace Marigold
