/*
 * Logs the outcome of the first fetch for the rating, gameplay and home-view records, each read
 * anew through the manager because the reacting object keeps the values it was made with, and maps
 * the stored home type to a page.
 */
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
    LogKit::I("RatingConfig FetchSuccess: " + LogKit::Body(Loom::Utility::Json::Serialize(*fetched)));
}

void GameplayConfig::FetchComplete(bool success) {
  LogKit::I("GameplayConfig FetchComplete: " + LogKit::ToText(success));
  if (!success) return;
  if (auto fetched = RemoteConfigManager::GetConfig<GameplayConfig>(GetKey()))
    LogKit::I("GameplayConfig FetchSuccess max_hp: " + LogKit::ToText(fetched->max_hp));
}

int MainViewConfig::GetMainViewType() const {
  // Only 0 to 2 pass: a type of 3 or -1 is logged and gives 1, on every call, as the field itself
  // is left unchanged.
  if (type >= 0 && type <= 2) return type;
  LogKit::W("[Remote] mian_view_config type " + std::to_string(type) + " names no page: the normal page is shown");
  return 1;
}

void MainViewConfig::FetchComplete(bool success) {
  LogKit::I("MainViewConfig FetchComplete: " + LogKit::ToText(success));
  if (!success) return;
  if (auto fetched = RemoteConfigManager::GetConfig<MainViewConfig>(GetKey()))
    LogKit::I("MainViewConfig FetchSuccess type: " + LogKit::ToText(fetched->type));
}

}  // namespace Marigold
