/*
 * Checks the meshes that UI graphics produce and the batches the canvas makes of them. Most tests
 * place a box with the fixture, change fields on its image, call PopulateMesh directly and measure
 * the returned triangle list, so neither a window nor a rendered frame is needed. The group and
 * mask test goes one level up: it runs layout first and then inspects the batches of the UI
 * system. The atlas test reads texture pixels, and the particle test moves time on with the
 * fixture's runner.
 */
#include "engine/ui/image.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_mask.h"
#include "engine/ui/sprite_atlas.h"
#include "engine/ui/ui_particle_image.h"
#include "engine/ui/ui_system.h"
#include "ui_fixture.h"

using namespace engine;
using engine::testing_ui::UITest;

namespace {

// Area covered by a list of triangles.
float Area(const std::vector<ScreenVertex>& v) {
  // Sums half the absolute cross product of two edges per triangle, so winding does not matter.
  // Overlapping triangles count twice, which means a mesh that covers the right shape but draws
  // part of it double still fails an area check.
  float a = 0;
  for (size_t i = 0; i + 2 < v.size(); i += 3) {
    Vector2 p = v[i].position, q = v[i + 1].position, r = v[i + 2].position;
    a += std::fabs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) * 0.5f;
  }
  return a;
}

class ImageTest : public UITest {};

TEST_F(ImageTest, FillModesCoverTheirShareOfTheRectangle) {
  auto* image = Box("Bar", 0, 0, 200, 100)->GetComponent<Image>();
  image->type = ImageType::Filled;
  struct Case {
    FillMethod method;
    int origin;
    float amount;
    float area;
  };
  // The box measures 200 by 100, or 20000 in all, so a quarter fill must cover 5000 whether it is
  // a strip or a radial wedge. The last row expects no area at all.
  const Case cases[] = {
      {FillMethod::Horizontal, 0, 0.5f, 10000},
      {FillMethod::Vertical, 1, 0.25f, 5000},
      {FillMethod::Radial360, 2, 0.25f, 5000},
      {FillMethod::Radial360, 0, 1.0f, 20000},
      {FillMethod::Horizontal, 0, 0.0f, 0},
  };
  for (const auto& c : cases) {
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillAmount = c.amount;
    std::vector<ScreenVertex> v;
    image->PopulateMesh(v);
    // The tolerance is one percent plus 0.5: 50.5 for an area of 5000, and still 0.5 where the
    // expected area is zero.
    EXPECT_NEAR(Area(v), c.area, c.area * 0.01f + 0.5f) << static_cast<int>(c.method) << " " << c.amount;
  }
  image->fillMethod = FillMethod::Horizontal;
  image->fillOrigin = 1;
  image->fillAmount = 0.3f;
  std::vector<ScreenVertex> v;
  image->PopulateMesh(v);
  // Starts far above any real coordinate, so an empty mesh fails the check too. With 0.3 filled
  // from the right, the smallest x is 200 - 60 = 140.
  float minX = 1e9f;
  for (auto& p : v) minX = std::min(minX, p.position.x);
  EXPECT_NEAR(minX, 200 - 0.3f * 200, 0.01f) << "origin 1 fills from the right edge";
}

TEST_F(ImageTest, SlicedKeepsItsBordersAndStretchesTheMiddle) {
  auto* image = Box("Panel", 0, 0, 300, 120)->GetComponent<Image>();
  image->sprite = SpriteAtlas::Default().Get("RoundedPanel");
  ASSERT_TRUE(image->sprite);
  image->type = ImageType::Sliced;
  std::vector<ScreenVertex> v;
  image->PopulateMesh(v);
  // Three columns by three rows give nine quads, each of two triangles with six unshared vertices.
  ASSERT_EQ(v.size(), 9u * 6u);
  std::vector<float> xs;
  for (auto& p : v) xs.push_back(p.position.x);
  std::sort(xs.begin(), xs.end());
  // unique only drops neighbours, hence the sort before it. The tolerance merges column edges that
  // differ by rounding alone.
  xs.erase(std::unique(xs.begin(), xs.end(), [](float a, float b) { return std::fabs(a - b) < 1e-3f; }), xs.end());
  // The box's pivot is its corner, so local x runs 0..300: four column edges, borders 24 wide.
  ASSERT_EQ(xs.size(), 4u);
  EXPECT_NEAR(xs[1] - xs[0], 24, 1e-3f);
  EXPECT_NEAR(xs[3] - xs[2], 24, 1e-3f);
  // Smaller than both borders: the corners shrink together instead of overlapping.
  image->rectTransform().sizeDelta = {30, 30};
  // The first mesh reaches x = 300, so its vertices must be gone before the loop below, which
  // allows 30 at most.
  v.clear();
  image->PopulateMesh(v);
  for (auto& p : v) {
    EXPECT_GE(p.position.x, -1e-3f);
    EXPECT_LE(p.position.x, 30 + 1e-3f);
  }
}

TEST_F(ImageTest, AtlasDrawsEveryNamedSprite) {
  auto& atlas = SpriteAtlas::Default();
  for (const char* name : {"RoundedPanel", "Circle", "Coin", "Gem", "Cup", "Lock", "Flag", "ArrowLeft", "Star"}) {
    auto s = atlas.Get(name);
    ASSERT_TRUE(s) << name;
    // A good part of each icon's cell is drawn.
    int opaque = 0;
    for (int y = static_cast<int>(s->rect.y); y < static_cast<int>(s->rect.yMax()); ++y) {
      for (int x = static_cast<int>(s->rect.x); x < static_cast<int>(s->rect.xMax()); ++x) {
        opaque += s->texture->GetPixel(x, y).a > 0.5f ? 1 : 0;
      }
    }
    // The cast truncates the threshold: a 64 by 64 cell, for example, would need more than 409
    // opaque pixels.
    EXPECT_GT(opaque, static_cast<int>(s->rect.width * s->rect.height * 0.1f)) << name;
  }
  EXPECT_EQ(atlas.Get("Nope"), nullptr);
}

}  // namespace

namespace {

TEST_F(ImageTest, GroupsFadeAndMasksClipWhatTheCanvasDraws) {
  GameObject* panel = Box("Panel", 100, 100, 200, 200);
  // The child spans pixels 120 to 170 on both axes, well inside the panel's 100 to 300, so the
  // mask cuts nothing off it.
  Box("Inside", 20, 20, 50, 50, &panel->transform());
  auto* group = panel->AddComponent<CanvasGroup>();
  group->alpha = 0.5f;
  panel->AddComponent<RectMask2D>();
  auto& ui = UISystem::Current();
  ui.UpdateLayout();
  const auto& batches = ui.BuildBatches();
  ASSERT_EQ(batches.size(), 1u) << "one texture, one clip: one batch";
  // Two images of six vertices each: the group's alpha has to reach the panel's own image as well
  // as its child.
  EXPECT_EQ(batches[0].vertices.size(), 12u);
  for (const auto& v : batches[0].vertices) EXPECT_FLOAT_EQ(v.color.a, 0.5f);
  EXPECT_EQ(batches[0].clip, (Rect{100, 100, 200, 200}));
  group->alpha = 0;
  EXPECT_TRUE(ui.BuildBatches().empty()) << "an invisible group draws nothing";
}

TEST_F(ImageTest, ParticleImageEmitsQuadsThatExpire) {
  auto* fx = CreateUIObject("Fx", &canvasObject->transform())->AddComponent<UIParticleImage>();
  fx->startLifetime = 0.5f;
  fx->Emit(5);
  EXPECT_EQ(fx->particleCount(), 5);
  std::vector<ScreenVertex> v;
  fx->PopulateMesh(v);
  EXPECT_EQ(v.size(), 30u);
  // Left alone, the size curve keeps the start size: each quad's diagonal spans it times sqrt 2.
  EXPECT_NEAR(Distance(v[0].position, v[2].position), fx->startSize * std::sqrt(2.0f), 1e-3f);
  // Two steps of 0.3 s straddle the 0.5 s lifetime: all five particles live at 0.3 s and none at
  // 0.6 s.
  runner.Advance(0.3);
  EXPECT_EQ(fx->particleCount(), 5);
  runner.Advance(0.3);
  EXPECT_EQ(fx->particleCount(), 0);
}

}  // namespace
