#pragma once
// Remote-configuration records of the analytics: the default channels and the in-house upload
// address ("event_channel"), and the rules of the custom events ("custom_event") and of the
// custom revenue events ("custom_revenue").
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/common/GameDefine.h"
#include "services/remote/RemoteConfigBase.h"

namespace Marigold {

// One condition of a custom event rule: the counter of `action` (1 to 8) compared with `value`
// (`equal` 0: at least, 1: more than, -1: less than).
struct CustomEventCondition {
  int action = 0;
  float value = 0;
  int equal = 0;
};

// One custom event rule: the event name, its channels (`platform` 0: all, 1 to 4: one), how
// often it may go out (`behavoir` 0: every time, 1: once ever, 2: once per run) and its conditions.
struct CustomEventConfigData {
  std::string key;
  int platform = 0;
  int behavoir = 0;
  std::vector<CustomEventCondition> conditions;
};

THIRD_JSON_FIELDS(CustomEventCondition, action, value, equal)
THIRD_JSON_FIELDS(CustomEventConfigData, key, platform, behavoir, conditions)

class EventChannel : public Third::RemoteConfigBase<EventChannel> {
 public:
  EventChannel();
  // The in-house analytics upload endpoint (absolute https; its path is "/c/e/").
  std::string eventUploadUrl;
  // 1 adds the attribution channel to the defaults, 2 the in-house channel, 3 both.
  int openStatus = 2;

  const std::string& GetEventUploadUrl() const { return eventUploadUrl; }
  int GetOpenStatus() const { return openStatus; }
  std::string GetKey() const override { return Third::GameDefine::RemoteConfig::EVENTCHANNEL; }
  void CheckValues() override;
  // The build's upload endpoint (setting "sdk.lumo.upload_url").
  static std::string DefaultUploadUrl();

 protected:
  void FetchComplete(bool success) override;
};

class CustomEventConfig : public Third::RemoteConfigBase<CustomEventConfig> {
 public:
  std::vector<CustomEventConfigData> customEventConfigDatas;
  std::string GetKey() const override { return Third::GameDefine::RemoteConfig::CUSTOMEVENT; }

 protected:
  void FetchComplete(bool success) override;
};

class CustomRevenue : public Third::RemoteConfigBase<CustomRevenue> {
 public:
  std::vector<CustomEventConfigData> customEventConfigDatas;
  std::string GetKey() const override { return Third::GameDefine::RemoteConfig::CUSTOMREVENUE; }
  // The key of the last rule that reaches the social channel (platform 0 or 2); "" when none.
  std::string GetLastRevenueKey() const;

 protected:
  void FetchComplete(bool success) override;
};

THIRD_JSON_FIELDS(EventChannel, enable, eventUploadUrl, openStatus)
THIRD_JSON_FIELDS(CustomEventConfig, enable, customEventConfigDatas)
THIRD_JSON_FIELDS(CustomRevenue, enable, customEventConfigDatas)

}  // namespace Marigold
