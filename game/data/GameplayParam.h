#pragma once
// The argument of the level procedure (element 0 of its argument array).
#include "game/data/LevelConfigData.h"

namespace Marigold {

struct GameplayParam {
  bool isCheckMode = false;
  int levelIdx = 0;            // 1-based mainline level number; 0 means no level
  LevelConfigPtr levelConfig;  // when set it wins over levelIdx
};

}  // namespace Marigold
