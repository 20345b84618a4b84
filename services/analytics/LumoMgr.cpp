/*
 * Configures the analytics library in a fixed order: init with the device id, install time, upload
 * host, and only then the start, which the remote channel config can hold back. The install time
 * is kept in local storage, so later runs report the one saved by the first.
 */
#include "services/analytics/LumoMgr.h"

#include "framework/core/App.h"
#include "framework/core/Format.h"
#include "framework/core/LogKit.h"
#include "framework/core/UtilityTime.h"
#include "platform/core/Numbers.h"
#include "platform/core/Settings.h"
#include "platform/sdk/Gannet.h"
#include "services/analytics/AnalysisCustom.h"
#include "services/analytics/Analytics.h"
#include "services/analytics/AnalyticsConfigs.h"
#include "services/common/GameDefine.h"
#include "services/remote/RemoteConfigManager.h"

namespace Marigold {

using AnalysisCustomSDK::AnalysisCustom;
using Loom::LogKit;

void LumoMgr::Initialize() {
  std::string afId = Engine::Sdk::Gannet::GetDeviceId();
  AnalysisCustom::EnableLog(false);
  auto channel = Third::RemoteConfigManager::GetConfig<EventChannel>(Third::GameDefine::RemoteConfig::EVENTCHANNEL);
  // Without a remote config, the defaults of EventChannel supply the upload host and the open
  // status.
  if (!channel) channel = std::make_shared<EventChannel>();
  int appId = Engine::Settings::GetInt("sdk.lumo.app_id");
  // The ids themselves stay out of the log.
  LogKit::I(Loom::Format("LumoMgr Initialize appId:{0} afId:{1}", {"(set)", afId.empty() ? "(none)" : "(set)"}));
  AnalysisCustom::Init(appId, afId);

  auto* storage = Loom::App::LocalStorage();
  std::string stored = storage ? storage->GetData(FirstInstallTimeKey, std::string_view("")) : "";
  bool firstInstall = stored.empty();
  std::int64_t now = Loom::Utility::Time::Timestamp();
  Third::AnalyticsMgr::AddLog(Loom::Format("[LumoSDK] firstInstallTime>{0}<  firstInstall>{1}< timeInstall>{2}<",
                                           {stored, LogKit::ToText(firstInstall), Engine::FormatInt(now)}));
  // With "1700000000" stored, firstInstall is false and that number is reported. Text that doesn't
  // parse stays in storage, and the current time is reported with firstInstall still false. Null
  // storage reads as a first install.
  std::int64_t installTime = now;
  if (firstInstall) {
    if (storage) storage->SetData(FirstInstallTimeKey, Engine::FormatInt(now));
  } else if (auto parsed = Engine::ParseInt(stored)) {
    installTime = *parsed;
  } else {
    LogKit::E("Parse first install time error: not an integer");
  }
  AnalysisCustom::SetInstallTime(firstInstall, installTime);
  AnalysisCustom::SetNetworkHost(channel->eventUploadUrl);
  if (channel->openStatus == 2 || channel->openStatus == 3) AnalysisCustom::Start();
}

}  // namespace Marigold
