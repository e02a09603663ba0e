#include <gtest/gtest.h>

#include <limits>

#include "engine/core/animation_curve.h"

using namespace engine;

TEST(AnimationCurveTest, HoldsEndValuesAndInterpolatesWithHermiteTangents) {
  AnimationCurve linear = AnimationCurve::Linear(0, 0, 1, 1);
  struct Case {
    float t, expected;
  } cases[] = {{-1, 0}, {0, 0}, {0.25f, 0.25f}, {0.5f, 0.5f}, {1, 1}, {2, 1}};
  for (auto c : cases) EXPECT_NEAR(linear.Evaluate(c.t), c.expected, 1e-6f) << c.t;
  // A NaN time (a zero maximum speed divided out) reads the start, never past the last key.
  EXPECT_EQ(linear.Evaluate(std::numeric_limits<float>::quiet_NaN()), 0.0f);

  // Flat tangents give the smooth step 3s^2 - 2s^3.
  AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 2, 1);
  EXPECT_NEAR(ease.Evaluate(0.5f), 3 * 0.0625f - 2 * 0.015625f, 1e-6f);
  EXPECT_NEAR(ease.Evaluate(1.0f), 0.5f, 1e-6f);

  // Tangent slopes are per unit of time: a key pair with slope 2 over [0, 0.5] is a line.
  AnimationCurve steep{{0, 0, 2, 2}, {0.5f, 1, 2, 2}};
  EXPECT_NEAR(steep.Evaluate(0.25f), 0.5f, 1e-6f);
}

TEST(AnimationCurveTest, StepsOnInfiniteTangentsAndSortsKeys) {
  const float inf = std::numeric_limits<float>::infinity();
  AnimationCurve step{{1, 5, 0, 0}, {0, 2, 0, inf}};
  EXPECT_FLOAT_EQ(step.Evaluate(0.9f), 2);
  EXPECT_FLOAT_EQ(step.Evaluate(1.0f), 5);
  EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(3), 0);
  step.AddKey({0.5f, 7, 0, 0});
  ASSERT_EQ(step.length(), 3u);
  EXPECT_FLOAT_EQ(step.keys()[1].value, 7);
}
