#pragma once
// Static game data: the hint-reward segments.
#include <vector>

namespace Marigold::ConfigDefine {

// Lengths in levels of the successive hint-reward segments from level 1; the last one repeats.
// Each completed segment earns Define::Const::HINTSNUMBER unclaimed hints.
inline const std::vector<int> LevelPassReward{4, 6, 4, 6};

// Where the count-th level stands in its segment: `number` of `maxNumber` (the segment's length).
// A count exactly on a segment end reads full (4 gives 4 of 4, 5 gives 1 of 6); 0 gives 0 of 4.
// Counting finished levels (current level - 1) gives the progress bar after a win; counting the
// current level gives the segment that level belongs to.
struct LevelPassRewardProgress {
  int number = 0;
  int maxNumber = 0;
  bool IsFull() const { return number == maxNumber; }
  bool operator==(const LevelPassRewardProgress&) const = default;
};
LevelPassRewardProgress GetLevelPassRewardProgress(int count);

}  // namespace Marigold::ConfigDefine
