#pragma once
// "slider_game_config": from which mainline level the slider is offered, and how.
#include <string>

#include <nlohmann/json.hpp>

#include "services/common/GameDefine.h"
#include "services/remote/RemoteConfigBase.h"

namespace RevadadIvi::SliderGame {

class SliderGameConfig : public Third::RemoteConfigBase<SliderGameConfig> {
 public:
  static constexpr const char* RemoteKey = Third::GameDefine::RemoteConfig::SLIDER_GAME_CONFIG;

  int open_level = 23;  // first mainline level at which the slider is offered
  int uitype = 2;       // 1 full-screen view, 2 inline item
  float speed = 1.2f;   // play speed of the inline arrow

  void ResetData();
  int GetOpenLevel() const { return open_level; }
  std::string GetKey() const override { return RemoteKey; }

 protected:
  void FetchComplete(bool success) override;
};

THIRD_JSON_FIELDS(SliderGameConfig, enable, open_level, uitype, speed)

}  // namespace RevadadIvi::SliderGame
