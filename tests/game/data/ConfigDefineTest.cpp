/*
 * Checks how a count of finished levels maps to a place in a reward segment, with the lengths 4,
 * 6, 4, 6 and then 6 for ever.
 */
#include "game/data/ConfigDefine.h"

#include <gtest/gtest.h>

namespace {

using Marigold::ConfigDefine::GetLevelPassRewardProgress;
using Progress = Marigold::ConfigDefine::LevelPassRewardProgress;

TEST(LevelPassRewardTest, SegmentsOfFourAndSixRepeatTheLastLength) {
  EXPECT_EQ(Marigold::ConfigDefine::LevelPassReward, (std::vector<int>{4, 6, 4, 6}));
  struct Case {
    int count;
    Progress expected;
  };
  // A count on a boundary still belongs to the segment it fills: 14 - 4 - 6 leaves 4 of 4, and 15
  // opens the next with 1 of 6. Past 20 the remainder by 6 decides, so 27 - 20 = 7 gives 1 of 6.
  const Case cases[] = {
      {0, {0, 4}},  {1, {1, 4}},  {4, {4, 4}},          {5, {1, 6}},          {10, {6, 6}}, {11, {1, 4}},
      {14, {4, 4}}, {15, {1, 6}}, {20, {6, 6}},         {21, {1, 6}},         {26, {6, 6}}, {27, {1, 6}},
      {32, {6, 6}}, {33, {1, 6}}, {2000000000, {6, 6}}, {2000000001, {1, 6}},
  };
  for (const auto& c : cases) EXPECT_EQ(GetLevelPassRewardProgress(c.count), c.expected) << "count " << c.count;
}

TEST(LevelPassRewardTest, SegmentsEndAfterLevelsFourTenFourteenTwentyAndEverySixAfter) {
  std::vector<int> ends;
  for (int done = 1; done <= 40; ++done)
    if (GetLevelPassRewardProgress(done).IsFull()) ends.push_back(done);
  EXPECT_EQ(ends, (std::vector<int>{4, 10, 14, 20, 26, 32, 38}));
}

}  // namespace
