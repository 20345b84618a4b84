#pragma once
// Remote-configuration records of level play, the home screen and the rating prompt.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/data/Define.h"
#include "services/remote/RemoteConfigBase.h"

namespace Marigold {

// "rating_config": the rating prompt's thresholds.
class RatingConfig : public Third::RemoteConfigBase<RatingConfig> {
 public:
  std::vector<int> levelDurationList{2, 100, 100};
  std::vector<int> daysDurationList{2, 3, 3};
  std::string GetKey() const override { return Define::RemoteConfig::RATING; }

 protected:
  void FetchComplete(bool success) override;
};

// "gameplay_config": hearts of a level.
class GameplayConfig : public Third::RemoteConfigBase<GameplayConfig> {
 public:
  int max_hp = 5;
  int GetMaxHp() const { return max_hp; }
  std::string GetKey() const override { return Define::RemoteConfig::GAMEPLAYCONFIG; }

 protected:
  void FetchComplete(bool success) override;
};

// "mian_view_config": the home layout.
class MainViewConfig : public Third::RemoteConfigBase<MainViewConfig> {
 public:
  int type = 1;
  // The page to show: 0, 1 or 2; any other stored value is logged and read as 1, the normal page.
  int GetMainViewType() const;
  std::string GetKey() const override { return Define::RemoteConfig::MAINVIEWCONFIG; }

 protected:
  void FetchComplete(bool success) override;
};

THIRD_JSON_FIELDS(RatingConfig, enable, levelDurationList, daysDurationList)
THIRD_JSON_FIELDS(GameplayConfig, enable, max_hp)
THIRD_JSON_FIELDS(MainViewConfig, enable, type)

}  // namespace Marigold
