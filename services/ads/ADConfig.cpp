/*
 * Finds the ad settings that apply to a level and logs the outcome of a remote config fetch.
 */
#include "services/ads/ADConfig.h"

#include "framework/core/LogKit.h"
#include "framework/core/UtilityJson.h"
#include "services/remote/RemoteConfigManager.h"

namespace Bramble {

using Loom::LogKit;

std::optional<AdConfigItem> ADConfig::GetConfigItem(Marigold::LevelType levelType, int level) const {
  if (levelType != Marigold::LevelType::Mainline) return std::nullopt;
  // Ranges include both ends, and -1 leaves the end open. The first match in list order wins: with
  // 1..10 before 5..-1, level 7 takes the first and level 11 the second.
  for (const auto& item : mainLine)
    if (item.levelStart <= level && (item.levelEnd == -1 || level <= item.levelEnd)) return item;
  return std::nullopt;
}

void ADConfig::FetchComplete(bool success) {
  LogKit::I("ADConfig FetchComplete: " + LogKit::ToText(success));
  if (!success) return;
  if (auto fetched = Third::RemoteConfigManager::GetConfig<ADConfig>(Key))
    LogKit::I("ADConfig FetchSuccess: " + LogKit::Body(Loom::Utility::Json::Serialize(fetched->mainLine)));
}

}  // namespace Bramble
