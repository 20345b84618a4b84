#include "services/remote/GameConfigs.h"

#include "framework/core/LogKit.h"
#include "framework/core/UtilityJson.h"
#include "services/remote/RemoteConfigManager.h"

namespace Marigold {

using Loom::LogKit;
using Third::RemoteConfigManager;

void RatingConfig::FetchComplete(bool success) {
  LogKit::I("RatingConfig FetchComplete: " + LogKit::ToText(success));
  if (!success) return;
  if (auto fetched = RemoteConfigManager::GetConfig<RatingConfig>(GetKey()))
    LogKit::I("RatingConfig FetchSuccess: " + Loom::Utility::Json::Serialize(*fetched));
}

void GameplayConfig::FetchComplete(bool success) {
  LogKit::I("GameplayConfig FetchComplete: " + LogKit::ToText(success));
  if (!success) return;
  if (auto fetched = RemoteConfigManager::GetConfig<GameplayConfig>(GetKey()))
    LogKit::I("GameplayConfig FetchSuccess max_hp: " + LogKit::ToText(fetched->max_hp));
}

void MainViewConfig::FetchComplete(bool success) {
  LogKit::I("MainViewConfig FetchComplete: " + LogKit::ToText(success));
  if (!success) return;
  if (auto fetched = RemoteConfigManager::GetConfig<MainViewConfig>(GetKey()))
    LogKit::I("MainViewConfig FetchSuccess type: " + LogKit::ToText(fetched->type));
}

}  // namespace Marigold
