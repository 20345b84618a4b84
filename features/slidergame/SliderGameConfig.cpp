/*
 * Holds the slider's built-in settings and logs what a remote fetch brought.
 */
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

// Changes nothing in this object: the logged values come from the manager's config under
// RemoteKey, and nothing more is logged if there is none.
void SliderGameConfig::FetchComplete(bool success) {
  LogKit::I("SliderGameConfig FetchComplete: " + LogKit::ToText(success));
  if (!success) return;
  if (auto current = Third::RemoteConfigManager::GetConfig<SliderGameConfig>(RemoteKey)) {
    LogKit::I(Loom::Format("SliderGameConfig FetchSuccess open_level: {0} uitype: {1}",
                           {std::to_string(current->open_level), std::to_string(current->uitype)}));
  }
}

}  // namespace RevadadIvi::SliderGame
