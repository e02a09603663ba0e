// The simulated ad as a player sees it: drawn over the game, with its countdown and buttons.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/game_host.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/screen.h"
#include "engine/platform/simulated_rewarded_ads.h"

using namespace engine;

TEST(SimulatedAdOverlayGlTest, CoversTheGameWithTheAdAndItsCloseButton) {
  HeadlessRunner runner;
  GameHostOptions o;
  o.window = {"ad", 1280, 720, false, true, false};
  std::string error;
  auto host = GameHost::Create(runner.engine(), o, error);
  if (!host) GTEST_SKIP() << error;
  Screen::SetResolution(1280, 720);
  auto* cam = GameObject::Create("Cam")->AddComponent<Camera>();
  cam->clearFlags = CameraClearFlags::SolidColor;
  cam->backgroundColor = Color(0, 1, 0);

  auto ads = std::make_shared<SimulatedRewardedAds>(SimulatedAdsOptions{.placements = {"AdFreeCoins"}});
  ads->Initialize("game", true);
  runner.Advance(1, 0.25);
  ads->Show("AdFreeCoins");
  runner.Advance(5, 0.25);

  PixelBuffer img = host->RenderFrame();
  if (const char* dir = std::getenv("GOLF_SCREENSHOT_DIR")) img.WritePng(std::string(dir) + "/simulated_ad.png");
  // Nothing of the game's green shows; the ad's blue sits in the middle.
  const Color corner = img.GetPixel(5, 715);
  EXPECT_LT(corner.g, 0.2f);
  const Color middle = img.GetPixel(640, 300);
  EXPECT_GT(middle.b, 0.6f);
  EXPECT_LT(middle.g, 0.6f);
  // The close button's light face at the top right.
  const Color close = img.GetPixel(1280 - 170 * 720 / 1080, 80 * 720 / 1080);
  EXPECT_GT(close.r, 0.8f);
}
