#include "services/ads/ADConfig.h"

#include "framework/core/LogKit.h"
#include "framework/core/UtilityJson.h"
#include "services/remote/RemoteConfigManager.h"

namespace Bramble {

using Loom::LogKit;
using Third::ReadField;

void to_json(nlohmann::json& json, const AdConfigItem& item) {
  json = {{"cdType", static_cast<int>(item.cdType)},
          {"value", item.value},
          {"levelStart", item.levelStart},
          {"levelEnd", item.levelEnd}};
}

void from_json(const nlohmann::json& json, AdConfigItem& item) {
  int cdType = static_cast<int>(item.cdType);
  ReadField(json, "cdType", cdType);
  item.cdType = static_cast<AdCdType>(cdType);
  ReadField(json, "value", item.value);
  ReadField(json, "levelStart", item.levelStart);
  ReadField(json, "levelEnd", item.levelEnd);
}

void to_json(nlohmann::json& json, const ADConfig& record) {
  json = {{"mainLine", record.mainLine}};
  record.WriteBase(json);
}

void from_json(const nlohmann::json& json, ADConfig& record) {
  record.ReadBase(json);
  // A fetched list replaces the default rule whole.
  ReadField(json, "mainLine", record.mainLine);
}

std::optional<AdConfigItem> ADConfig::GetConfigItem(Marigold::LevelType levelType, int level) const {
  if (levelType != Marigold::LevelType::Mainline) return std::nullopt;
  for (const auto& item : mainLine)
    if (item.levelStart <= level && (item.levelEnd == -1 || level <= item.levelEnd)) return item;
  return std::nullopt;
}

void ADConfig::FetchComplete(bool success) {
  LogKit::I("ADConfig FetchComplete: " + LogKit::ToText(success));
  if (!success) return;
  if (auto fetched = Third::RemoteConfigManager::GetConfig<ADConfig>(Key))
    LogKit::I("ADConfig FetchSuccess: " + Loom::Utility::Json::Serialize(fetched->mainLine));
}

}  // namespace Bramble
