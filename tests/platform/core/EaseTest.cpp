/*
 * Checks EaseValue from three sides: the ends of each curve listed in kAllEases, single values in
 * between, and how far the Back curves swing past 0 and 1. The end checks loop over that table, so
 * a curve is covered by them only once it is listed there. They cannot tell apart two curves that
 * share the same ends, which is what the table of known values is for.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/core/Ease.h"

using namespace Engine;

namespace {

constexpr Ease kAllEases[] = {
    Ease::Linear,      Ease::InSine,    Ease::OutSine,    Ease::InOutSine,    Ease::InQuad,   Ease::OutQuad,
    Ease::InOutQuad,   Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic,   Ease::InQuart,  Ease::OutQuart,
    Ease::InOutQuart,  Ease::InQuint,   Ease::OutQuint,   Ease::InOutQuint,   Ease::InExpo,   Ease::OutExpo,
    Ease::InOutExpo,   Ease::InCirc,    Ease::OutCirc,    Ease::InOutCirc,    Ease::InBack,   Ease::OutBack,
    Ease::InOutBack,   Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce,
};

TEST(EaseTest, EveryCurveStartsAtZeroEndsAtOneAndJoinsItsEnds) {
  for (Ease ease : kAllEases) {
    SCOPED_TRACE("ease " + std::to_string(static_cast<int>(ease)));
    EXPECT_EQ(EaseValue(ease, 0), 0.0f);
    // Compared exactly, not with a tolerance: a finished animation has to land on its target and
    // not a rounding error beside it.
    EXPECT_EQ(EaseValue(ease, 1), 1.0f);
    // No jump next to the ends (a wrong formula shows up here).
    EXPECT_NEAR(EaseValue(ease, 1e-6f), 0.0f, 0.01f);
    // Floats just below 1 lie about 6e-8 apart, so this argument stays below 1 and does not round
    // to the end itself.
    EXPECT_NEAR(EaseValue(ease, 1 - 1e-6f), 1.0f, 0.01f);
    // Out of range and NaN clamp to the ends.
    EXPECT_EQ(EaseValue(ease, -0.5f), 0.0f);
    EXPECT_EQ(EaseValue(ease, 1.5f), 1.0f);
    // NaN compares false with everything, so a clamp built only from "below 0" and "above 1" tests
    // would let it through.
    EXPECT_EQ(EaseValue(ease, std::nanf("")), 0.0f);
  }
}

struct MidCase {
  Ease ease;
  float t;
  float expected;
};

// Curves made of pieces are sampled in more than one piece: InOutQuad gives 2 * 0.25² = 0.125 at
// 0.25 and 1 - 2 * 0.25² = 0.875 at 0.75. InBounce mirrors OutBounce, so their values at 0.5 add
// up to 1.
TEST(EaseTest, KnownValuesInBetween) {
  const MidCase cases[] = {
      {Ease::Linear, 0.5f, 0.5f},          {Ease::InSine, 0.5f, 0.292893f},       {Ease::OutSine, 0.5f, 0.707107f},
      {Ease::InOutSine, 0.25f, 0.146447f}, {Ease::InQuad, 0.5f, 0.25f},           {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},    {Ease::InOutQuad, 0.75f, 0.875f},      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},      {Ease::InOutCubic, 0.25f, 0.0625f},    {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},     {Ease::InQuint, 0.5f, 0.03125f},       {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InExpo, 0.5f, 0.03125f},      {Ease::OutExpo, 0.5f, 0.96875f},       {Ease::InOutExpo, 0.25f, 0.015625f},
      {Ease::InCirc, 0.5f, 0.133975f},     {Ease::OutCirc, 0.5f, 0.866025f},      {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f},   {Ease::InOutBack, 0.25f, -0.0996818f}, {Ease::InElastic, 0.5f, -0.015625f},
      {Ease::OutElastic, 0.5f, 1.015625f}, {Ease::InBounce, 0.5f, 0.234375f},     {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::OutBounce, 0.9f, 0.988125f},  {Ease::InOutBounce, 0.5f, 0.5f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("ease " + std::to_string(static_cast<int>(c.ease)) + " at " + std::to_string(c.t));
    EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f);
  }
}

TEST(EaseTest, BackSwingsAwayBeforeHeadingToTheEnd) {
  // In: dips below zero first; out: overshoots one before settling.
  float lowest = 1, highest = 0;
  for (int i = 1; i < 100; ++i) {
    lowest = std::min(lowest, EaseValue(Ease::InBack, i / 100.0f));
    highest = std::max(highest, EaseValue(Ease::OutBack, i / 100.0f));
  }
  // 2.70158 t³ - 1.70158 t² is lowest near t = 0.42, so steps of 0.01 come close enough for this
  // tolerance.
  EXPECT_NEAR(lowest, -0.1f, 0.005f);  // the usual 10 % swing of the standard overshoot
  EXPECT_NEAR(highest, 1.1f, 0.005f);
}

}  // namespace
