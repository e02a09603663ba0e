// Canvases stay at least 1550 units wide; the interface answers one finger.
#include <gtest/gtest.h>

#include <cmath>

#include "app/screen_scaler.h"
#include "app/single_touch_graphic_raycaster.h"
#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace golf {
namespace {

// The logical width the canvas scaler gives with the factor.
float LogicalWidth(engine::Vector2 screen, engine::Vector2 reference, float match) {
  engine::CanvasScaler scaler;
  scaler.referenceResolution = reference;
  scaler.matchWidthOrHeight = match;
  return screen.x / scaler.ComputeScale(screen);
}

TEST(ScreenScalerTest, NarrowScreensMatchJustEnoughWidthToKeep1550Units) {
  struct Case {
    engine::Vector2 screen, reference;
    float match;  // < 0: check the width instead
  } cases[] = {
      {{2340, 1080}, {1920, 1080}, 1},   // a wide phone: height match, 2340 units
      {{1024, 768}, {1920, 1080}, -1},   // 4:3: the width decides
      {{2048, 1536}, {1920, 1080}, -1},  // the same shape at another size
      {{1280, 720}, {1280, 720}, 1},     // the reference's own shape cannot widen: height match
      {{0, 0}, {1920, 1080}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.screen.x << "x" << c.screen.y);
    const float match = ScreenScaler::MatchFor(c.screen, c.reference);
    ASSERT_FALSE(std::isnan(match));
    if (c.match >= 0) {
      EXPECT_FLOAT_EQ(match, c.match);
    } else {
      EXPECT_NEAR(LogicalWidth(c.screen, c.reference, match), ScreenScaler::MinimumLogicalWidth, 0.5f);
    }
  }
}

TEST(SingleTouchGraphicRaycasterTest, OnlyTheMouseAndTheFirstTouchHit) {
  engine::HeadlessRunner runner;
  engine::GameObject* go = engine::GameObject::Create("Canvas");
  go->AddComponent<engine::Canvas>();
  auto* raycaster = go->AddComponent<SingleTouchGraphicRaycaster>();
  raycaster->primaryPointerOnly = false;  // the single-touch rule holds whatever the canvas says
  engine::GameObject* target = engine::CreateUIObject("Target", &go->transform());
  target->GetComponent<engine::RectTransform>()->Stretch();
  target->AddComponent<engine::Image>();
  runner.Frame();
  engine::Canvas::ForceUpdateCanvases();
  for (int pointer : {-1, 0, 1, 2}) {
    engine::PointerEventData e;
    e.pointerId = pointer;
    e.position = {640, 360};
    std::vector<engine::RaycastResult> hits;
    raycaster->Raycast(e, hits);
    EXPECT_EQ(hits.empty(), pointer > 0) << pointer;
  }
}

}  // namespace
}  // namespace golf
