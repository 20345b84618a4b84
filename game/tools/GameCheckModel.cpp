/*
 * Looks up entries in the shared level list, allowing for a position outside it and for null
 * entries.
 */
#include "game/tools/GameCheckModel.h"

#include <algorithm>

namespace Marigold {

LevelConfigPtr GameCheckModel::GetNextLevelCfg() const {
  if (curIdx < 0 || curIdx >= static_cast<int>(curLevelListData.size())) return nullptr;
  return curLevelListData[curIdx];
}

// Compares asset ids, not pointers, so another config object for the same level still matches.
bool GameCheckModel::IsContainCfgData(const LevelConfigPtr& level) const {
  if (!level) return false;
  return std::any_of(curLevelListData.begin(), curLevelListData.end(),
                     [&](const LevelConfigPtr& entry) { return entry && entry->assetId == level->assetId; });
}

}  // namespace Marigold
