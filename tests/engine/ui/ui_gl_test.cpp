/*
 * Renders one real frame with a button over a coloured scene and reads pixels back to see that the
 * canvas draws where layout says. The path runs from the GameHost and camera through a scaled
 * canvas to the button's image and label, and ends in the pixel buffer that RenderFrame returns.
 */
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/game_host.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"

using namespace engine;

TEST(UiGlTest, ButtonIsDrawnWhereItsRectangleSaysOverTheScene) {
  HeadlessRunner runner;
  GameHostOptions o;
  o.window = {"ui", 320, 180, false, true, false};
  std::string error;
  auto host = GameHost::Create(runner.engine(), o, error);
  // Without a host there is nothing to render into, so the test is skipped with the reason instead
  // of failing.
  if (!host) GTEST_SKIP() << error;
  Screen::SetResolution(320, 180);
  auto* cam = GameObject::Create("Cam")->AddComponent<Camera>();
  cam->clearFlags = CameraClearFlags::SolidColor;
  // Blue background, red button and white label differ by channel, so a single channel tells which
  // one a pixel shows.
  cam->backgroundColor = Color(0, 0, 1);

  auto* canvasGo = GameObject::Create("Canvas");
  canvasGo->AddComponent<Canvas>();
  auto* scaler = canvasGo->AddComponent<CanvasScaler>();
  scaler->referenceResolution = {640, 360};  // canvas units are half a pixel here
  GameObject* buttonGo = CreateUIObject("Button", &canvasGo->transform());
  auto& rt = *buttonGo->GetComponent<RectTransform>();
  rt.anchorMin = rt.anchorMax = {0, 0};
  rt.pivot = {0, 0};
  rt.anchoredPosition = {200, 100};
  rt.sizeDelta = {160, 80};
  auto* image = buttonGo->AddComponent<Image>();
  image->color = Color(1, 0, 0);
  buttonGo->AddComponent<Button>();
  GameObject* labelGo = CreateUIObject("Label", &buttonGo->transform());
  labelGo->GetComponent<RectTransform>()->Stretch();
  auto* label = labelGo->AddComponent<Text>();
  label->text = "GO";
  label->fontSize = 60;
  label->alignment = TextAnchor::MiddleCenter;
  label->color = Color(1, 1, 1);

  PixelBuffer img = host->RenderFrame();
  // In pixels the button spans x 100..180 and y 50..90 from the bottom (rows 90..130 from the top).
  auto at = [&](int x, int yFromBottom) { return img.GetPixel(x, 179 - yFromBottom); };
  // The samples lie two pixels inside or outside the edges, so a shift or scale error of a few
  // pixels shows. Those inside sit near corners, clear of the centred label.
  EXPECT_NEAR(at(102, 52).r, 1.0f, 0.02f);
  EXPECT_NEAR(at(102, 52).b, 0.0f, 0.02f);
  EXPECT_NEAR(at(178, 88).r, 1.0f, 0.02f);
  EXPECT_NEAR(at(98, 52).b, 1.0f, 0.02f) << "left of the button is the camera's background";
  EXPECT_NEAR(at(102, 48).b, 1.0f, 0.02f);
  EXPECT_NEAR(at(182, 70).b, 1.0f, 0.02f);
  // The label's white glyphs show inside the button's middle.
  int white = 0;
  for (int x = 110; x < 170; ++x) {
    // Green is absent from both the button and the background, so a high value can only come from
    // the label.
    for (int y = 55; y < 85; ++y) white += at(x, y).g > 0.8f ? 1 : 0;
  }
  EXPECT_GT(white, 50);
}
