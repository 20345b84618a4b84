#include "features/slidergame/SliderGameConfig.h"

#include <nlohmann/json.hpp>

#include "framework/core/Format.h"
#include "framework/core/LogKit.h"
#include "services/remote/RemoteConfigManager.h"

namespace RevadadIvi::SliderGame {

using Loom::LogKit;

void SliderGameConfig::ResetData() {
  open_level = 23;
  uitype = 2;
  speed = 1.2f;
}

void SliderGameConfig::FetchComplete(bool success) {
  LogKit::I("SliderGameConfig FetchComplete: " + LogKit::ToText(success));
  if (!success) return;
  if (auto current = Third::RemoteConfigManager::GetConfig<SliderGameConfig>(RemoteKey)) {
    LogKit::I(Loom::Format("SliderGameConfig FetchSuccess open_level: {0} uitype: {1}",
                           {std::to_string(current->open_level), std::to_string(current->uitype)}));
  }
}

void to_json(nlohmann::json& json, const SliderGameConfig& record) {
  json = {{"open_level", record.open_level}, {"uitype", record.uitype}, {"speed", record.speed}};
  record.WriteBase(json);
}

void from_json(const nlohmann::json& json, SliderGameConfig& record) {
  record.ReadBase(json);
  Third::ReadField(json, "open_level", record.open_level);
  Third::ReadField(json, "uitype", record.uitype);
  Third::ReadField(json, "speed", record.speed);
}

}  // namespace RevadadIvi::SliderGame
