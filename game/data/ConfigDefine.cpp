/*
 * Walks the segment table to place a level count.
 */
#include "game/data/ConfigDefine.h"

#include <cstddef>

namespace Marigold::ConfigDefine {

LevelPassRewardProgress GetLevelPassRewardProgress(int count) {
  const auto& lengths = LevelPassReward;
  long long start = 0;  // levels before the segment
  std::size_t index = 0;
  while (index + 1 < lengths.size() && start + lengths[index] < count) start += lengths[index++];
  const int length = lengths[index];
  // Count 33 leaves the loop at start 14, length 6; 18 / 6 * 6 moves start to 32, giving 1 of 6.
  if (start + length < count) start += (count - start - 1) / length * length;  // the last one repeats
  return {static_cast<int>(count - start), length};
}

}  // namespace Marigold::ConfigDefine
