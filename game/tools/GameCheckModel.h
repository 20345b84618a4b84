#pragma once
// The check-mode level list: the list the list view shows (shared with it) and the position of the
// level the result screen's next button plays.
#include <vector>

#include "framework/core/BaseModel.h"
#include "game/data/LevelConfigData.h"

namespace Marigold {

class GameCheckModel : public BaseModel<GameCheckModel> {
 public:
  // The entry at curIdx, null when curIdx lies outside the list.
  LevelConfigPtr GetNextLevelCfg() const;
  LevelConfigPtr GetCurLevelCfg() const { return curCfg; }
  void SetCurLevelCfgList(std::vector<LevelConfigPtr> list) { curLevelListData = std::move(list); }
  const std::vector<LevelConfigPtr>& GetCurLevelCfgList() const { return curLevelListData; }
  // True when the list holds an entry with the same asset id.
  bool IsContainCfgData(const LevelConfigPtr& level) const;

  std::vector<LevelConfigPtr> curLevelListData;
  LevelConfigPtr curCfg;  // read by the result screen; never set
  int curIdx = 0;

 private:
  friend class Loom::Singleton<GameCheckModel>;
  GameCheckModel() = default;
};

}  // namespace Marigold
