#include "engine/render/shadow_box.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

// A camera at the origin looking along +z under a sun straight overhead: the box spans 40 m
// ahead of the camera, 20 m to each side, and 40 m above and below the point 20 m ahead.
TEST(ShadowBoxTest, ReachesWhatLiesInsideTheCoveredPartOfTheView) {
  const ShadowBox box = ShadowBox::Around(Vector3(0), Vectors::forward, Vector3(0, -1, 0), 40);
  EXPECT_NEAR(box.depthSpan, 79.9f, 1e-3f);
  struct Case {
    const char* what;
    Vector3 center;
    Vector3 size;
    bool reaches;
  };
  const Case cases[] = {
      {"ahead, on the ground", {0, 0, 20}, {1, 1, 1}, true},
      {"at the far edge", {0, 0, 39}, {1, 1, 1}, true},
      {"straddling the side", {20.5f, 0, 20}, {2, 2, 2}, true},
      {"a tile wider than the box", {0, 0, 20}, {200, 0, 200}, true},
      {"behind the camera", {0, 0, -30}, {1, 1, 1}, false},
      {"beyond the covered distance", {0, 0, 70}, {1, 1, 1}, false},
      {"to the side", {60, 0, 20}, {1, 1, 1}, false},
      {"below the box's far side", {0, -100, 20}, {1, 1, 1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(box.Reaches(Bounds(c.center, c.size)), c.reaches);
  }
}

// A low sun stretches the covered ground away from it: what lies down-sun of the view is reached
// only within the box's depth.
TEST(ShadowBoxTest, FollowsTheSunsDirection) {
  const Vector3 sun = Normalized(Vector3(1, -1, 0));
  const ShadowBox box = ShadowBox::Around(Vector3(0), Vectors::forward, sun, 40);
  EXPECT_TRUE(box.Reaches(Bounds(Vector3(0, 0, 20), Vector3(1))));
  // Up-sun and high: between the sun and the covered ground, where casters stand.
  EXPECT_TRUE(box.Reaches(Bounds(Vector3(-10, 10, 20), Vector3(1))));
  // Across the sun's direction, beyond the box's side.
  EXPECT_FALSE(box.Reaches(Bounds(Vector3(0, 0, 45), Vector3(1))));
}

}  // namespace
}  // namespace engine
