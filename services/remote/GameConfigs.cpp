#include "services/remote/GameConfigs.h"

#include "framework/core/LogKit.h"
#include "framework/core/UtilityJson.h"
#include "services/remote/RemoteConfigManager.h"

namespace Marigold {

using Loom::LogKit;
using Third::ReadField;
using Third::RemoteConfigManager;

void to_json(nlohmann::json& json, const RatingConfig& record) {
  json = {{"levelDurationList", record.levelDurationList}, {"daysDurationList", record.daysDurationList}};
  record.WriteBase(json);
}

void from_json(const nlohmann::json& json, RatingConfig& record) {
  record.ReadBase(json);
  ReadField(json, "levelDurationList", record.levelDurationList);
  ReadField(json, "daysDurationList", record.daysDurationList);
}

void to_json(nlohmann::json& json, const GameplayConfig& record) {
  json = {{"max_hp", record.max_hp}};
  record.WriteBase(json);
}

void from_json(const nlohmann::json& json, GameplayConfig& record) {
  record.ReadBase(json);
  ReadField(json, "max_hp", record.max_hp);
}

void to_json(nlohmann::json& json, const MainViewConfig& record) {
  json = {{"type", record.type}};
  record.WriteBase(json);
}

void from_json(const nlohmann::json& json, MainViewConfig& record) {
  record.ReadBase(json);
  ReadField(json, "type", record.type);
}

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
