// Bezier point lists: sample positions, the end points, and the short lists.
#include "framework/ui/BezierUtility.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Engine::Vec3;
using Loom::BezierUtility;

// Compares by component with a small tolerance, since values of t such as 1/9 are not exact in a
// float.
void ExpectNear(Vec3 actual, Vec3 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
  EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

const Vec3 kStart{0, 0, 0}, kCtrl{2, 4, 0}, kCtrl2{6, 4, 2}, kEnd{8, 0, 4};

TEST(BezierUtilityTest, AQuadraticListRunsFromStartToEndInEvenStepsOfT) {
  auto three = BezierUtility::GetBezierPointList(kStart, kCtrl, kEnd, 3);
  ASSERT_EQ(three.size(), 3u);
  ExpectNear(three[0], kStart);
  // x = 0.5 * 2 + 0.25 * 8 = 3, y = 0.5 * 4 = 2, z = 0.25 * 4 = 1.
  ExpectNear(three[1], {3, 2, 1});  // 0.25 p0 + 0.5 p1 + 0.25 p2
  ExpectNear(three[2], kEnd);

  auto ten = BezierUtility::GetBezierPointList(kStart, kCtrl, kEnd, 10);
  ASSERT_EQ(ten.size(), 10u);
  // Ten points leave nine gaps, so t is i / 9 and the last point falls on t = 1.
  for (int i = 0; i < 10; ++i) ExpectNear(ten[i], BezierUtility::CalculateBezierPoint(i / 9.0f, kStart, kCtrl, kEnd));
  ExpectNear(ten.back(), kEnd);
}

TEST(BezierUtilityTest, ACubicListRunsFromStartToEnd) {
  auto four = BezierUtility::GetBezierPointList(kStart, kCtrl, kCtrl2, kEnd, 4);
  ASSERT_EQ(four.size(), 4u);
  ExpectNear(four[0], kStart);
  ExpectNear(four[3], kEnd);
  // t = 1/3: (8/27) p0 + (12/27) p1 + (6/27) p2 + (1/27) p3.
  ExpectNear(four[1], (kCtrl * 12 + kCtrl2 * 6 + kEnd) / 27.0f);
  // The weights at one half are 1/8, 3/8, 3/8, 1/8: x = (6 + 18 + 8) / 8 = 4, y = (12 + 12) / 8 =
  // 3, z = (6 + 4) / 8 = 1.25.
  ExpectNear(BezierUtility::CalculateBezierPoint(0.5f, kStart, kCtrl, kCtrl2, kEnd), {4, 3, 1.25f});
}

TEST(BezierUtilityTest, ShortListsHoldNothingOrTheStart) {
  for (int count : {0, -3}) {
    EXPECT_TRUE(BezierUtility::GetBezierPointList(kStart, kCtrl, kEnd, count).empty());
    EXPECT_TRUE(BezierUtility::GetBezierPointList(kStart, kCtrl, kCtrl2, kEnd, count).empty());
  }
  // Start and end are swapped on purpose: kStart is the origin, which a zeroed point would equal
  // too, while {8, 0, 4} proves that the start was copied.
  auto one = BezierUtility::GetBezierPointList(kEnd, kCtrl, kStart, 1);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0], kEnd);
  auto cubicOne = BezierUtility::GetBezierPointList(kEnd, kCtrl, kCtrl2, kStart, 1);
  ASSERT_EQ(cubicOne.size(), 1u);
  EXPECT_EQ(cubicOne[0], kEnd);
}

}  // namespace
